// A camera: how the scene is seen, and the mapping between world points and screen points.
//
// The camera looks along its object's forward (+Z), with +X to the right and +Y up on the screen.
// Projections use the engine's current screen size and the camera's position and rotation (its
// object's scale is ignored). Screen points are pixels, origin bottom left, y up; the depth of a
// screen point is its distance in metres along the camera's forward axis.
#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <string>

#include "engine/core/component.h"

namespace engine {

class Engine;

// A ray in world space; `direction` has length 1.
struct Ray {
  glm::vec3 origin{0};
  glm::vec3 direction{0, 0, 1};
  glm::vec3 at(float distance) const { return origin + direction * distance; }
};

class Camera : public Behaviour {
 public:
  static constexpr const char* mainTag = "MainCamera";

  float fieldOfView = 60;  // vertical, in degrees; kept within (0, 180) by projections
  float nearClip = 0.3f;   // metres
  float farClip = 1000;    // metres
  float depth = 0;         // cameras draw in rising depth order
  // The render texture this camera draws into, by name; none draws to the screen.
  std::optional<std::string> renderTarget;

  // The first enabled camera on an active object tagged "MainCamera", in creation order; nullptr
  // when there is none.
  static Camera* main(const Engine& engine);

  // Width over height of what this camera draws to (the screen).
  float aspect() const;
  // x, y: the screen point in pixels; z: the depth. A point at or behind the camera's plane
  // (z <= 0) has no meaningful x and y.
  glm::vec3 worldToScreenPoint(const glm::vec3& world) const;
  // The world point at screen point (x, y) and depth z.
  glm::vec3 screenToWorldPoint(const glm::vec3& screen) const;
  // The ray from the camera's position through a screen point.
  Ray screenPointToRay(const glm::vec2& screen) const;
  // Perspective projection of this camera for the current screen (left-handed view space, depth
  // mapped to -1..1), and the world-to-view matrix; for the renderer.
  glm::mat4 projectionMatrix() const;
  glm::mat4 viewMatrix() const;

 private:
  float tanHalfFov() const;
};

}  // namespace engine
