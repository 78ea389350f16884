// A colour with straight (not premultiplied) alpha, components in 0–1.
#pragma once

namespace engine {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  Color() = default;
  Color(float red, float green, float blue, float alpha = 1) : r(red), g(green), b(blue), a(alpha) {}
  friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace engine
