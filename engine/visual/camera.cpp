/*
 * Maps between world points, screen pixels and clip space, and describes Camera to the reflection
 * system. Screen size, position and rotation are read at each call, so nothing is cached.
 * worldToScreenPoint, screenToWorldPoint and projectionMatrix share the tangent of half the
 * clamped field of view and must change together.
 */
#include "engine/visual/camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

namespace engine {

Camera* Camera::main(const Engine& engine) {
  Camera* found = nullptr;
  engine.findEach(reflect::typeOf<Camera>(), false, [&found](Component* c) {
    // The visit cannot be stopped from here, so the test of `found` keeps the first match, not the
    // last.
    if (!found && c->enabled() && c->object().hasTag(mainTag)) found = static_cast<Camera*>(c);
  });
  return found;
}

float Camera::aspect() const { return engine().screen().aspect(); }

float Camera::tanHalfFov() const {
  // A field of view outside (0, 180) would fold the projection; the nearest usable one is taken.
  float fov = std::clamp(fieldOfView, 0.01f, 179.99f);
  // At 90 degrees this is 1: a point 5 m ahead reaches the top edge at 5 m up.
  return std::tan(glm::radians(fov) * 0.5f);
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& world) const {
  const Transform& t = transform();
  glm::vec3 local = glm::inverse(t.rotation()) * (world - t.position());
  glm::vec2 size = engine().screen().size();
  float th = tanHalfFov();
  float z = local.z;
  // Points on the camera's plane project to infinity; keep them finite and clearly off-screen.
  float safeZ = std::abs(z) < 1e-6f ? (z < 0 ? -1e-6f : 1e-6f) : z;
  // With th 1, aspect 2 and an 800 × 400 screen, local (2, 1, 4) gives 0.25 on both axes, so pixel
  // (500, 250).
  float ndcX = local.x / (safeZ * th * aspect());
  float ndcY = local.y / (safeZ * th);
  return {(ndcX + 1) * 0.5f * size.x, (ndcY + 1) * 0.5f * size.y, z};
}

glm::vec3 Camera::screenToWorldPoint(const glm::vec3& screen) const {
  glm::vec2 size = engine().screen().size();
  float th = tanHalfFov();
  // A screen without size counts as its centre, which avoids dividing by zero here.
  float ndcX = size.x > 0 ? screen.x / size.x * 2 - 1 : 0;
  float ndcY = size.y > 0 ? screen.y / size.y * 2 - 1 : 0;
  glm::vec3 local(ndcX * th * aspect() * screen.z, ndcY * th * screen.z, screen.z);
  const Transform& t = transform();
  return t.position() + t.rotation() * local;
}

Ray Camera::screenPointToRay(const glm::vec2& screen) const {
  const Transform& t = transform();
  // Depth 1 is arbitrary: normalising gives the same direction for any positive depth.
  glm::vec3 through = screenToWorldPoint({screen.x, screen.y, 1.0f});
  return {t.position(), glm::normalize(through - t.position())};
}

glm::mat4 Camera::projectionMatrix() const {
  float th = tanHalfFov();
  float n = nearClip, f = farClip;
  glm::mat4 m(0.0f);
  m[0][0] = 1 / (th * aspect());
  m[1][1] = 1 / th;
  // Together with m[3][2], after the divide by w = z, z = n lands on -1 and z = f on 1.
  m[2][2] = (f + n) / (f - n);
  m[2][3] = 1;  // left-handed: view-space +z is in front
  m[3][2] = -2 * f * n / (f - n);
  return m;
}

glm::mat4 Camera::viewMatrix() const {
  const Transform& t = transform();
  glm::mat4 world = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
  return glm::inverse(world);
}

namespace {
const bool registered = [] {
  reflect::Class<Camera>("Camera")
      .module("engine")
      .base<Behaviour>()
      .field("fieldOfView", &Camera::fieldOfView)
      .field("nearClip", &Camera::nearClip)
      .field("farClip", &Camera::farClip)
      .field("depth", &Camera::depth)
      .field("renderTarget", &Camera::renderTarget)
      .property("aspect", &Camera::aspect)
      .method("worldToScreenPoint", &Camera::worldToScreenPoint)
      .method("screenToWorldPoint", &Camera::screenToWorldPoint);
  return true;
}();
}  // namespace

}  // namespace engine
