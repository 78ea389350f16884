/*
 * Names the mouse buttons and moves the pointer, keeping its position on the screen.
 */
#include "engine/input/mouse.h"

#include <glm/common.hpp>

namespace engine::input {

const char* mouseButtonName(MouseButton button) {
  return button == MouseButton::Left ? "left" : "right";
}

std::optional<MouseButton> mouseButtonFromName(std::string_view name) {
  if (name == "left") return MouseButton::Left;
  if (name == "right") return MouseButton::Right;
  return std::nullopt;
}

void Mouse::move(glm::vec2 delta, glm::vec2 screen) {
  // Sums the unclamped movement: at x = 0, a move of -5 adds -5 here while the position stays 0.
  delta_ += delta;
  position_ = glm::clamp(position_ + delta, glm::vec2(0), screen);
}

void Mouse::moveTo(glm::vec2 position, glm::vec2 screen) {
  position_ = glm::clamp(position, glm::vec2(0), screen);
}

}  // namespace engine::input
