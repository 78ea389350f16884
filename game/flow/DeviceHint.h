// A hint that says what the device in use does: its label shows `keyboard`, `gamepad` or
// `touch`, whichever device the player used last (the keyboard and mouse until another is
// used). The device in use is kept across scene loads, so a new scene's hints start right.
// A text left empty falls back to the keyboard's. The three texts are translated on the first
// frame, as the translator component translates a label's text.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/rich_label.h"

enum class InputDevice { KeyboardMouse = 0, Gamepad = 1, Touch = 2 };

class DeviceHint : public engine::Behaviour {
 public:
  engine::Handle<engine::ui::RichLabel> label;  // none: the label on this object
  std::string keyboard;
  std::string gamepad;
  std::string touch;

  // The device the player used last, as this frame's input of the engine at work shows it.
  static InputDevice inUse();

 protected:
  void onFirstFrame() override;
  void onFrame() override;

 private:
  static inline InputDevice last_ = InputDevice::KeyboardMouse;
};
