/*
 * Answers where an element lies and whether a pointer hits it. The engine's UiPass works out the
 * placement anew on each call, so a changed anchor or size shows in the next answer. screenRect
 * turns that placement into pixels; normalizedPoint measures a point against it, and contains
 * relies on normalizedPoint when a camera is given.
 */
#include "engine/ui/rectangle.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_pass.h"
#include "engine/visual/camera.h"

namespace engine::ui {

Canvas* Rectangle::rootCanvas() const { return UiPass::of(engine()).rootCanvas(*this); }

Rectangle* Rectangle::parentRectangle() const { return UiPass::of(engine()).parentRectangle(*this); }

Rect Rectangle::canvasRect() const { return UiPass::of(engine()).place(*this).rect; }

Rect Rectangle::screenRect() const {
  const UiPass::Placement p = UiPass::of(engine()).place(*this);
  // At scale 2, a min of (10, 5) and size of (100, 40) become (20, 10) and (200, 80).
  return {p.rect.min * p.scale, p.rect.size * p.scale};
}

glm::vec2 Rectangle::screenPivot() const {
  Rect r = screenRect();
  return r.min + r.size * pivot;
}

glm::vec3 Rectangle::worldPoint(glm::vec2 screen) const {
  Canvas* c = rootCanvas();
  if (Camera* cam = c ? c->drawCamera() : nullptr)
    return cam->screenToWorldPoint({screen.x, screen.y, c->planeDistance});
  return {screen.x, screen.y, 0};
}

bool Rectangle::normalizedPoint(glm::vec2 screen, const Camera* camera, glm::vec2& out) const {
  Rect r = screenRect();
  if (!camera) {
    // An axis of zero size cannot be divided by: an exact hit gives 0, anything else -1, which
    // reads as outside.
    out = {r.size.x != 0 ? (screen.x - r.min.x) / r.size.x : (screen.x == r.min.x ? 0.0f : -1.0f),
           r.size.y != 0 ? (screen.y - r.min.y) / r.size.y : (screen.y == r.min.y ? 0.0f : -1.0f)};
    return true;
  }
  // The rectangle's corners in the world, then the camera's ray met with their plane.
  glm::vec3 origin = worldPoint(r.min);
  glm::vec3 ex = worldPoint({r.min.x + r.size.x, r.min.y}) - origin;
  glm::vec3 ey = worldPoint({r.min.x, r.min.y + r.size.y}) - origin;
  glm::vec3 normal = glm::cross(ex, ey);
  // Without area there is no plane; leaving here also keeps the divisors below from being zero.
  if (glm::dot(normal, normal) < 1e-20f) return false;
  Ray ray = camera->screenPointToRay(screen);
  float facing = glm::dot(normal, ray.direction);
  if (std::abs(facing) < 1e-9f) return false;
  float t = glm::dot(normal, origin - ray.origin) / facing;
  // The plane lies behind the ray's start.
  if (t < 0) return false;
  glm::vec3 d = ray.at(t) - origin;
  // Projects onto each edge: 1 along an edge of length 4 gives 4 / 16 = 0.25.
  out = {glm::dot(d, ex) / glm::dot(ex, ex), glm::dot(d, ey) / glm::dot(ey, ey)};
  return true;
}

bool Rectangle::contains(glm::vec2 screen, const Camera* camera) const {
  if (!camera) return screenRect().contains(screen);
  glm::vec2 n;
  if (!normalizedPoint(screen, camera, n)) return false;
  constexpr float eps = 1e-5f;  // the world round trip loses a little at the edges
  return n.x >= -eps && n.y >= -eps && n.x <= 1 + eps && n.y <= 1 + eps;
}

namespace {
const bool registered = [] {
  reflect::Class<Rectangle>("Rectangle")
      .module("engine")
      .base<Component>()
      .field("anchorMin", &Rectangle::anchorMin)
      .field("anchorMax", &Rectangle::anchorMax)
      .field("pivot", &Rectangle::pivot)
      .field("sizeDelta", &Rectangle::sizeDelta)
      .field("anchoredPosition", &Rectangle::anchoredPosition)
      .property("size", &Rectangle::size);
  return true;
}();
}  // namespace

}  // namespace engine::ui
