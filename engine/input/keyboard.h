// The keyboard: one button state per key.
//
// Key names are lower case ("a", "7", "space", "leftshift"); lookups by name ignore case, so the
// names in control paths ("<Keyboard>/leftShift") find the same keys.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/button_state.h"

namespace engine::input {

// clang-format off
enum class Key {
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  Space, Escape, Enter, Tab, LeftShift, LeftCtrl, Up, Down, Left, Right,
};
// clang-format on
inline constexpr int keyCount = static_cast<int>(Key::Right) + 1;

const char* keyName(Key key);
std::optional<Key> keyFromName(std::string_view name);
// Every key name, in key order (for "did you mean" hints).
std::vector<std::string> keyNames();

class Keyboard {
 public:
  const ButtonState& key(Key k) const { return keys_[static_cast<int>(k)]; }
  bool held(Key k) const { return key(k).held; }
  bool wentDown(Key k) const { return key(k).wentDown; }
  bool wentUp(Key k) const { return key(k).wentUp; }
  // Whether any key went down in this frame.
  bool anyWentDown() const { return anyWentDown_; }

  void beginFrame();
  void press(Key k);
  void release(Key k);

 private:
  std::array<ButtonState, keyCount> keys_{};
  bool anyWentDown_ = false;
};

}  // namespace engine::input
