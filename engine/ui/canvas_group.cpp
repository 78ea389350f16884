/*
 * Works out the opacity and interaction that reach an object through its canvas groups. effect()
 * climbs to the top of the tree, or to the first object that cuts itself off, then applies
 * combine() on the way back down.
 */
#include "engine/ui/canvas_group.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <ranges>

#include "engine/core/scene_object.h"

namespace engine::ui {

// std::clamp would let NaN through, and it would then spoil every product below.
void CanvasGroup::alpha(float a) { alpha_ = std::isnan(a) ? 0.0f : std::clamp(a, 0.0f, 1.0f); }

namespace {
// A lazy view, not a copy: combine() walks it twice, so the component list must not change
// meanwhile.
auto groupsOn(const SceneObject& object) {
  return object.components() | std::views::transform([](const std::unique_ptr<Component>& c) {
           return static_cast<const CanvasGroup*>(dynamic_cast<CanvasGroup*>(c.get()));
         }) |
         std::views::filter([](const CanvasGroup* g) { return g != nullptr; });
}

// Whether the combination stops at `object`: one of its enabled groups ignores its parents.
bool stopsAt(const SceneObject& object) {
  for (const CanvasGroup* g : groupsOn(object))
    if (g->enabled() && g->ignoreParentGroups) return true;
  return false;
}
}  // namespace

// Alphas of 0.5 on the parent and 0.5 here give 0.25; if stopsAt() holds here, the result is 0.5.
GroupEffect CanvasGroup::effect(const SceneObject& object) {
  const SceneObject* parent = object.parent();
  const GroupEffect above = parent && !stopsAt(object) ? effect(*parent) : GroupEffect{};
  return combine(above, groupsOn(object));
}

namespace {
const bool registered = [] {
  reflect::Class<CanvasGroup>("CanvasGroup")
      .module("engine")
      .base<Behaviour>()
      .property("alpha", &CanvasGroup::alpha, &CanvasGroup::alpha)
      .field("interactable", &CanvasGroup::interactable)
      .field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
  return true;
}();
}  // namespace

}  // namespace engine::ui
