// The gamepad: the two sticks and the buttons.
//
// Button names are those of the platform's game controller layout ("a", "b", "x", "y", "back",
// "guide", "start", "leftstick", "rightstick", "leftshoulder", "rightshoulder", "dpup", "dpdown",
// "dpleft", "dpright", "lefttrigger", "righttrigger"); lookups ignore case.
#pragma once

#include <array>
#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/button_state.h"

namespace engine::input {

// clang-format off
enum class PadButton {
  A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
  DpadUp, DpadDown, DpadLeft, DpadRight, LeftTrigger, RightTrigger,
};
// clang-format on
inline constexpr int padButtonCount = static_cast<int>(PadButton::RightTrigger) + 1;

const char* padButtonName(PadButton button);
std::optional<PadButton> padButtonFromName(std::string_view name);
std::vector<std::string> padButtonNames();

class Gamepad {
 public:
  const ButtonState& button(PadButton b) const { return buttons_[static_cast<int>(b)]; }
  // Each axis in -1..1, right and up positive; it keeps its value until the next change. An
  // on-screen stick (a touch joystick) is a second source of the same control, as a second
  // device would be: the stick reads whichever of the two is deflected further, so neither
  // overwrites the other.
  glm::vec2 leftStick() const;
  glm::vec2 deviceStick() const { return leftStick_; }
  glm::vec2 onScreenStick() const { return screenStick_; }
  // The right stick, each axis in -1..1, right and up positive (the look of a gamepad player).
  glm::vec2 rightStick() const { return rightStick_; }
  bool anyWentDown() const { return anyWentDown_; }

  void beginFrame();
  void press(PadButton b);
  void release(PadButton b) { buttons_[static_cast<int>(b)].release(); }
  void stick(glm::vec2 value);  // clamped to -1..1 per axis
  void screenStick(glm::vec2 value);  // the on-screen source; clamped the same way
  void rightStick(glm::vec2 value);   // clamped the same way

 private:
  std::array<ButtonState, padButtonCount> buttons_{};
  glm::vec2 leftStick_{0, 0};
  glm::vec2 screenStick_{0, 0};
  glm::vec2 rightStick_{0, 0};
  bool anyWentDown_ = false;
};

}  // namespace engine::input
