/*
 * Sends drag movement to the pad's control and hides the pad's image on creation when asked.
 */
#include "input/OnScreenTouchPad.h"

#include "engine/core/scene_object.h"
#include "engine/reflect/reflect.h"
#include "engine/ui/image.h"

namespace OnScreenInput {

void OnScreenTouchPad::OnDrag(const engine::ui::PointerEvent& eventData) {
  // With sensitivity 2, a delta of (3, -1) is sent as (6, -2).
  SendValueToControl(eventData.delta * sensitivity);
}

void OnScreenTouchPad::onCreate() {
  auto* image = object().getComponent<engine::ui::Image>();
  if (!image) return;
  // Only the alpha hides it: a disabled image would no longer be hit by the pointer.
  if (invisible) image->color = engine::Color{1, 1, 1, 0};
}

namespace {
const bool registered = [] {
  engine::reflect::Class<OnScreenTouchPad>("OnScreenTouchPad")
      .base<engine::input::OnScreenControl>()
      .field("m_ControlPath", &OnScreenTouchPad::m_ControlPath)
      .field("sensitivity", &OnScreenTouchPad::sensitivity)
      .field("invisible", &OnScreenTouchPad::invisible);
  return true;
}();
}  // namespace

}  // namespace OnScreenInput
