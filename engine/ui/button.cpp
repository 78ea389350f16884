#include "engine/ui/button.h"

namespace engine::ui {

bool Button::press() {
  if (!isInteractable()) return false;
  // Copies: a call may change the button's lists (or destroy it at the end of the frame).
  std::vector<PersistentCall> calls = onClick;
  std::vector<std::function<void()>> listeners = listeners_;
  for (const PersistentCall& call : calls) call.invoke();
  for (auto& listener : listeners) listener();
  return true;
}

void Button::onPointerClick(const PointerEvent&) { press(); }

namespace {
const bool registered = [] {
  reflect::Class<Button>("Button")
      .module("engine")
      .base<Selectable>()
      .field("onClick", &Button::onClick)
      .method("press", &Button::press);
  return true;
}();
}  // namespace

}  // namespace engine::ui
