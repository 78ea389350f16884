// The overlay's look pad: dragging a finger on it writes each movement, scaled by
// `sensitivity`, into the control its path names ("<Mouse>/delta"), so the look action sees it
// as pointer movement. It takes the user interface's pointer events: a drag belongs to the
// control where its press began, so a drag that starts elsewhere never turns the view. Nothing
// is sent while the finger rests, goes down or lifts.
#pragma once

#include <string>

#include "engine/input/on_screen_control.h"
#include "engine/ui/pointer.h"

namespace OnScreenInput {

class OnScreenTouchPad : public engine::input::OnScreenControl, public engine::ui::PointerHandler {
 public:
  std::string m_ControlPath;
  float sensitivity = 1;  // 0 to 10 in the editor's eyes; any value works
  // Makes the pad's own image fully transparent on creation; it is still hit by the pointer.
  bool invisible = true;

  void OnDrag(const engine::ui::PointerEvent& eventData);
  // Answering these makes the pad the target of a press that begins on it.
  void OnPointerDown(const engine::ui::PointerEvent& eventData) { (void)eventData; }
  void OnPointerUp(const engine::ui::PointerEvent& eventData) { (void)eventData; }

  void onDrag(const engine::ui::PointerEvent& event) override { OnDrag(event); }
  void onPointerDown(const engine::ui::PointerEvent& event) override { OnPointerDown(event); }
  void onPointerUp(const engine::ui::PointerEvent& event) override { OnPointerUp(event); }

 protected:
  const std::string& controlPathInternal() const override { return m_ControlPath; }
  void controlPathInternal(std::string path) override { m_ControlPath = std::move(path); }

  void onCreate() override;
};

}  // namespace OnScreenInput
