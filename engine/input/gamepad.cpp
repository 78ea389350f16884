/*
 * Keeps the gamepad's button and stick state and translates button names by their position in a
 * table that follows PadButton order. Held buttons and stick values last across frames, while
 * beginFrame() clears the edges and the any-press flag, so it has to run before a frame's presses
 * are applied.
 */
#include "engine/input/gamepad.h"

#include <glm/common.hpp>

#include "engine/input/name_match.h"

namespace engine::input {
namespace {

using detail::equalsIgnoringCase;

constexpr std::array<const char*, padButtonCount> names = {
    "a",
    "b",
    "x",
    "y",
    "back",
    "guide",
    "start",
    "leftstick",
    "rightstick",
    "leftshoulder",
    "rightshoulder",
    "dpup",
    "dpdown",
    "dpleft",
    "dpright",
    "lefttrigger",
    "righttrigger",
};

}  // namespace

const char* padButtonName(PadButton button) { return names[static_cast<int>(button)]; }

std::optional<PadButton> padButtonFromName(std::string_view name) {
  for (int i = 0; i < padButtonCount; ++i)
    if (equalsIgnoringCase(name, names[i])) return static_cast<PadButton>(i);
  return std::nullopt;
}

std::vector<std::string> padButtonNames() { return {names.begin(), names.end()}; }

void Gamepad::beginFrame() {
  for (auto& b : buttons_) b.beginFrame();
  anyWentDown_ = false;
}

void Gamepad::press(PadButton b) {
  ButtonState& s = buttons_[static_cast<int>(b)];
  s.press();
  // A repeated press of a button held since an earlier frame leaves wentDown false and so does not
  // count.
  anyWentDown_ = anyWentDown_ || s.wentDown;
}

void Gamepad::stick(glm::vec2 value) {
  leftStick_ = glm::clamp(value, glm::vec2(-1), glm::vec2(1));
}

void Gamepad::rightStick(glm::vec2 value) {
  rightStick_ = glm::clamp(value, glm::vec2(-1), glm::vec2(1));
}

void Gamepad::screenStick(glm::vec2 value) {
  screenStick_ = glm::clamp(value, glm::vec2(-1), glm::vec2(1));
}

glm::vec2 Gamepad::leftStick() const {
  const float device = leftStick_.x * leftStick_.x + leftStick_.y * leftStick_.y;
  const float screen = screenStick_.x * screenStick_.x + screenStick_.y * screenStick_.y;
  // Squared lengths are enough for comparing: screen (0.6, 0) against device (0.3, 0.4) is 0.36
  // against 0.25, so the screen wins. A tie goes to the device.
  return screen > device ? screenStick_ : leftStick_;
}

}  // namespace engine::input
