/*
 * Decides whether a control answers input from its own flag, its active state and the canvas
 * groups around it, read afresh on each call.
 */
#include "engine/ui/selectable.h"

#include "engine/core/scene_object.h"
#include "engine/ui/canvas_group.h"

namespace engine::ui {

bool Selectable::isInteractable() const {
  return interactable && activeAndEnabled() && CanvasGroup::effectiveInteractable(object());
}

namespace {
const bool registered = [] {
  reflect::Class<Selectable>("Selectable")
      .module("engine")
      .base<Behaviour>()
      .field("interactable", &Selectable::interactable);
  return true;
}();
}  // namespace

}  // namespace engine::ui
