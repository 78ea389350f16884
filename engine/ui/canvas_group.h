// A canvas group: opacity and interaction settings for an element and everything under it.
//
// Enabled groups on an element and its ancestors combine: their alphas multiply, and one group
// that is not interactable (or does not block ray casts) is enough to make the whole subtree so.
// A group with `ignoreParentGroups` stops the combination at itself.
#pragma once

#include "engine/core/component.h"

namespace engine {
class SceneObject;
}

namespace engine::ui {

class CanvasGroup : public Behaviour {
 public:
  bool interactable = true;    // controls below can be used
  bool blocksRaycasts = true;  // graphics below can be hit by the pointer
  bool ignoreParentGroups = false;

  // 0 (clear) to 1 (opaque); values outside are clamped, and NaN reads as 0.
  float alpha() const { return alpha_; }
  void alpha(float a);

  // The product of the enabled groups' alphas on `object` and its ancestors (1 with none).
  static float effectiveAlpha(const SceneObject& object);
  static bool effectiveInteractable(const SceneObject& object);
  static bool effectiveBlocksRaycasts(const SceneObject& object);

 private:
  float alpha_ = 1;
};

}  // namespace engine::ui
