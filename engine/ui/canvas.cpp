/*
 * Answers which canvas an object belongs to and how large a canvas unit is on screen. Lookups
 * climb the parent chain, and questions of camera and scale are settled by the outermost canvas
 * found, so a nested canvas's own mode and scale settings have no effect. Nothing is cached: a
 * reparented object or a resized screen shows in the next call.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/visual/camera.h"

namespace engine::ui {

namespace {
Canvas* canvasOn(const SceneObject& o) {
  for (auto& c : o.components())
    if (auto* canvas = dynamic_cast<Canvas*>(c.get())) return canvas;
  return nullptr;
}
}  // namespace

Canvas* Canvas::nearest(const SceneObject& object) {
  for (const SceneObject* o = &object; o; o = o->parent())
    if (Canvas* c = canvasOn(*o)) return c;
  return nullptr;
}

// The search starts at the parent, since starting at this canvas's own object would find the
// canvas itself.
bool Canvas::isRoot() const {
  SceneObject* p = object().parent();
  return !p || !nearest(*p);
}

// Climbs to the very top instead of stopping at the first match, so the last canvas met, the
// outermost, wins.
Canvas* Canvas::root() {
  Canvas* top = this;
  for (SceneObject* p = object().parent(); p; p = p->parent())
    if (Canvas* c = canvasOn(*p)) top = c;
  return top;
}

Camera* Canvas::drawCamera() {
  Canvas* r = root();
  return r->renderMode == RenderMode::ScreenSpaceCamera ? r->camera.get() : nullptr;
}

float Canvas::scaleFactor() {
  Canvas* r = root();
  // Recurses once at most: the root's own root is itself.
  if (r != this) return r->scaleFactor();
  if (scaleMode == ScaleMode::ConstantPixelSize) return constantScale_;
  glm::vec2 screen = engine().screen().size();
  // A zero or negative size would make the ratios or their logarithms meaningless, so the constant
  // factor stands in.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
    return constantScale_;
  // Blended in log space, so matching halfway between a screen twice as wide and one as tall
  // as the reference gives the geometric mean, not a bias towards the larger ratio.
  float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  float lw = std::log2(screen.x / referenceResolution.x);
  float lh = std::log2(screen.y / referenceResolution.y);
  // With reference 800x600, screen 1600x600 and m = 0.5: lw = 1, lh = 0, so the result is 2^0.5,
  // about 1.41.
  return std::exp2(lw + (lh - lw) * m);
}

void Canvas::constantScale(float scale) {
  // Written as !(scale > 0) so that NaN is refused too; size() divides by this value.
  if (!(scale > 0) || !std::isfinite(scale)) {
    log::warning(describe() + ": scale factor " + std::to_string(scale) + " refused; it must be above 0");
    return;
  }
  constantScale_ = scale;
}

glm::vec2 Canvas::size() { return engine().screen().size() / scaleFactor(); }

namespace {
const bool registered = [] {
  reflect::Enum<RenderMode>("RenderMode")
      .module("engine")
      .value("ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay)
      .value("ScreenSpaceCamera", RenderMode::ScreenSpaceCamera);
  reflect::Enum<ScaleMode>("ScaleMode")
      .module("engine")
      .value("ConstantPixelSize", ScaleMode::ConstantPixelSize)
      .value("ScaleWithScreenSize", ScaleMode::ScaleWithScreenSize);
  reflect::Class<Canvas>("Canvas")
      .module("engine")
      .base<Behaviour>()
      .field("renderMode", &Canvas::renderMode)
      .field("camera", &Canvas::camera)
      .field("planeDistance", &Canvas::planeDistance)
      .field("sortOrder", &Canvas::sortOrder)
      .field("scaleMode", &Canvas::scaleMode)
      .field("referenceResolution", &Canvas::referenceResolution)
      .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      // Read: the factor in use; written: the constant-pixel-size factor.
      .property("scaleFactor", &Canvas::scaleFactor, [](Canvas& c, float s) { c.constantScale(s); });
  return true;
}();
}  // namespace

}  // namespace engine::ui
