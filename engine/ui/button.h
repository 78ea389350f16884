// A button: a click on it (down and up over it), or press(), runs its calls while it is
// interactable.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/persistent_call.h"
#include "engine/ui/pointer.h"
#include "engine/ui/selectable.h"

namespace engine::ui {

class Button : public Selectable, public PointerClickHandler {
 public:
  // Bound in scene data; run in order on every press.
  std::vector<PersistentCall> onClick;

  // Runs the calls and then the listeners, if the button is interactable; returns whether it
  // did. A call that fails is logged and the rest still run.
  bool press();
  // A listener from code, run after the persistent calls; lives as long as the button.
  void addListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }

  void onPointerClick(const PointerEvent& event) override;

 private:
  std::vector<std::function<void()>> listeners_;
};

}  // namespace engine::ui
