// The screen (or window) the game draws to: its size in pixels. The executable sets it from its
// command line (--size) or from the window; cameras and the user interface read it each time
// they map between the screen and the world. Screen points are pixels, origin bottom left, y up.
#pragma once

#include <glm/vec2.hpp>

namespace engine {

struct Screen {
  int width = 1920;
  int height = 1080;

  glm::vec2 size() const { return {static_cast<float>(width), static_cast<float>(height)}; }
  // Width over height; 1 for a degenerate screen so projections stay finite.
  float aspect() const { return width > 0 && height > 0 ? static_cast<float>(width) / height : 1.0f; }
};

}  // namespace engine
