// A canvas group: opacity and interaction settings for an element and everything under it.
//
// Enabled groups on an element and its ancestors combine: their alphas multiply, and one group
// that is not interactable (or does not block ray casts) is enough to make the whole subtree so.
// A group with `ignoreParentGroups` stops the combination at its element: the groups above it
// have no say below it (the element's other groups still do).
#pragma once

#include "engine/core/component.h"

namespace engine {
class SceneObject;
}

namespace engine::ui {

class CanvasGroup;

// What the canvas groups on an element and above it amount to.
struct GroupEffect {
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};

class CanvasGroup : public Behaviour {
 public:
  bool interactable = true;    // controls below can be used
  bool blocksRaycasts = true;  // graphics below can be hit by the pointer
  bool ignoreParentGroups = false;

  // 0 (clear) to 1 (opaque); values outside are clamped, and NaN reads as 0.
  float alpha() const { return alpha_; }
  void alpha(float a);

  // The one rule of combination: what reaches an element's children, given what reaches the
  // element from above and the element's groups (a range of const CanvasGroup*, in component
  // order; disabled ones have no say). The user interface's pass applies it top-down; the
  // functions below apply it along one element's ancestors.
  template <class Groups>
  static GroupEffect combine(GroupEffect above, Groups&& groups) {
    for (const CanvasGroup* g : groups)
      if (g->enabled() && g->ignoreParentGroups) {
        above = {};
        break;
      }
    for (const CanvasGroup* g : groups) {
      if (!g->enabled()) continue;
      above.alpha *= g->alpha_;
      above.interactable = above.interactable && g->interactable;
      above.blocksRaycasts = above.blocksRaycasts && g->blocksRaycasts;
    }
    return above;
  }

  // The groups of `object` and its ancestors, combined.
  static GroupEffect effect(const SceneObject& object);
  // Its parts: the product of the alphas (1 with no group), and the two flags.
  static float effectiveAlpha(const SceneObject& object) { return effect(object).alpha; }
  static bool effectiveInteractable(const SceneObject& object) { return effect(object).interactable; }
  static bool effectiveBlocksRaycasts(const SceneObject& object) { return effect(object).blocksRaycasts; }

 private:
  float alpha_ = 1;
};

}  // namespace engine::ui
