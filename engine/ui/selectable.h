// The base of the controls the player operates (buttons, sliders).
#pragma once

#include "engine/core/component.h"
#include "engine/ui/pointer.h"

namespace engine::ui {

class Selectable : public Behaviour, public PressTaker {
 public:
  bool interactable = true;

  // Whether it answers the player now: interactable, enabled on an active object, and under no
  // canvas group that is not interactable.
  bool isInteractable() const;

 protected:
  Selectable() = default;
};

}  // namespace engine::ui
