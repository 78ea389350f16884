#include "engine/ui/rectangle.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/visual/camera.h"

namespace engine::ui {

namespace {

// The root canvas on this very object, if it carries one.
Canvas* rootCanvasOn(const SceneObject& o) {
  for (auto& c : o.components())
    if (auto* canvas = dynamic_cast<Canvas*>(c.get())) return canvas->isRoot() ? canvas : nullptr;
  return nullptr;
}

Rectangle* rectangleOn(const SceneObject& o) {
  for (auto& c : o.components())
    if (auto* r = dynamic_cast<Rectangle*>(c.get())) return r;
  return nullptr;
}

}  // namespace

Canvas* Rectangle::rootCanvas() const {
  Canvas* nearest = Canvas::nearest(object());
  return nearest ? nearest->root() : nullptr;
}

Rectangle* Rectangle::parentRectangle() const {
  for (SceneObject* p = object().parent(); p; p = p->parent())
    if (Rectangle* r = rectangleOn(*p)) return r;
  return nullptr;
}

Rect Rectangle::canvasRect() const {
  if (Canvas* own = rootCanvasOn(object())) return {{0, 0}, own->size()};
  // The parent's rectangle: a root canvas's object spans its canvas, another rectangle its own
  // layout, and with neither the layout is in screen pixels.
  Rect parent{{0, 0}, engine().screen().size()};
  for (SceneObject* p = object().parent(); p; p = p->parent()) {
    if (Canvas* c = rootCanvasOn(*p)) {
      parent = {{0, 0}, c->size()};
      break;
    }
    if (Rectangle* r = rectangleOn(*p)) {
      parent = r->canvasRect();
      break;
    }
  }
  return layoutIn(parent);
}

Rect Rectangle::screenRect() const {
  Rect r = canvasRect();
  Canvas* c = rootCanvas();
  float s = c ? c->scaleFactor() : 1.0f;
  return {r.min * s, r.size * s};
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
    out = {r.size.x != 0 ? (screen.x - r.min.x) / r.size.x : (screen.x == r.min.x ? 0.0f : -1.0f),
           r.size.y != 0 ? (screen.y - r.min.y) / r.size.y : (screen.y == r.min.y ? 0.0f : -1.0f)};
    return true;
  }
  // The rectangle's corners in the world, then the camera's ray met with their plane.
  glm::vec3 origin = worldPoint(r.min);
  glm::vec3 ex = worldPoint({r.min.x + r.size.x, r.min.y}) - origin;
  glm::vec3 ey = worldPoint({r.min.x, r.min.y + r.size.y}) - origin;
  glm::vec3 normal = glm::cross(ex, ey);
  if (glm::dot(normal, normal) < 1e-20f) return false;
  Ray ray = camera->screenPointToRay(screen);
  float facing = glm::dot(normal, ray.direction);
  if (std::abs(facing) < 1e-9f) return false;
  float t = glm::dot(normal, origin - ray.origin) / facing;
  if (t < 0) return false;
  glm::vec3 d = ray.at(t) - origin;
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
