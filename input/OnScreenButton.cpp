/*
 * Turns pointer events on the button into values of its control, 1 on press and 0 on release, and
 * registers the class with its path field for reflection.
 */
#include "input/OnScreenButton.h"

#include "engine/reflect/reflect.h"

namespace OnScreenInput {

void OnScreenButton::onPointerDown(const engine::ui::PointerEvent& event) {
  (void)event;
  SendValueToControl(1.0f);
}

void OnScreenButton::onPointerUp(const engine::ui::PointerEvent& event) {
  (void)event;
  SendValueToControl(0.0f);
}

namespace {
const bool registered = [] {
  engine::reflect::Class<OnScreenButton>("OnScreenButton")
      .base<engine::input::OnScreenControl>()
      .field("m_ControlPath", &OnScreenButton::m_ControlPath);
  return true;
}();
}  // namespace

}  // namespace OnScreenInput
