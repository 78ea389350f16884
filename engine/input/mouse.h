// The mouse: two buttons, the pointer's position and its movement in this frame.
//
// Positions are screen points in pixels, origin at the bottom left of the screen, y up.
#pragma once

#include <glm/vec2.hpp>
#include <optional>
#include <string_view>

#include "engine/input/button_state.h"

namespace engine::input {

enum class MouseButton { Left, Right };

const char* mouseButtonName(MouseButton button);  // "left", "right"
std::optional<MouseButton> mouseButtonFromName(std::string_view name);

class Mouse {
 public:
  const ButtonState& button(MouseButton b) const { return b == MouseButton::Left ? left_ : right_; }
  glm::vec2 position() const { return position_; }
  // The sum of this frame's movements (zero in a frame without movement).
  glm::vec2 delta() const { return delta_; }
  bool anyWentDown() const { return left_.wentDown || right_.wentDown; }

  void beginFrame() {
    left_.beginFrame();
    right_.beginFrame();
    delta_ = {0, 0};
  }
  void press(MouseButton b) { buttonState(b).press(); }
  void release(MouseButton b) { buttonState(b).release(); }
  // A movement moves the position too, kept inside `screen` (width, height).
  void move(glm::vec2 delta, glm::vec2 screen);
  // Places the pointer without a movement (nothing that reads the movement sees a jump).
  void moveTo(glm::vec2 position, glm::vec2 screen);

 private:
  ButtonState& buttonState(MouseButton b) { return b == MouseButton::Left ? left_ : right_; }
  ButtonState left_, right_;
  glm::vec2 position_{0, 0};
  glm::vec2 delta_{0, 0};
};

}  // namespace engine::input
