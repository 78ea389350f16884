/*
 * Looks up what a graphic needs from its surroundings: its rectangle, its canvas and its final
 * opacity. Each call searches again, so nothing goes stale when components or parents change.
 */
#include "engine/ui/graphic.h"

#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rectangle.h"

namespace engine::ui {

Rectangle* Graphic::rectangle() const {
  for (auto& c : object().components())
    if (auto* r = dynamic_cast<Rectangle*>(c.get())) return r;
  return nullptr;
}

Canvas* Graphic::canvas() const { return Canvas::nearest(object()); }

// Colour alpha 0.5 under a group of alpha 0.5 draws at 0.25.
float Graphic::effectiveAlpha() const { return color.a * CanvasGroup::effectiveAlpha(object()); }

namespace {
const bool registered = [] {
  reflect::Class<Graphic>("Graphic")
      .module("engine")
      .base<Behaviour>()
      .field("color", &Graphic::color)
      .field("raycastTarget", &Graphic::raycastTarget);
  return true;
}();
}  // namespace

}  // namespace engine::ui
