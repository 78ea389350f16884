// The overlay's control groups as one flag set: one bit per group of CanvasCtrl, read and
// written whole as CanvasCtrl::CurState.
#pragma once

#include <cstdint>

enum class Op : std::int32_t {
  None = 0,
  Joystick = 1,
  Rotate = 2,
  Dash = 4,
  F = 8,
  Space = 16,
  Pause = 32,
  R = 64,
  Notify = 128,
  All = 255,
};

constexpr Op operator|(Op a, Op b) {
  return static_cast<Op>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
constexpr Op operator&(Op a, Op b) {
  return static_cast<Op>(static_cast<std::int32_t>(a) & static_cast<std::int32_t>(b));
}
constexpr Op operator^(Op a, Op b) {
  return static_cast<Op>(static_cast<std::int32_t>(a) ^ static_cast<std::int32_t>(b));
}
constexpr Op operator~(Op a) { return static_cast<Op>(~static_cast<std::int32_t>(a)); }
constexpr Op& operator|=(Op& a, Op b) { return a = a | b; }
constexpr Op& operator&=(Op& a, Op b) { return a = a & b; }
constexpr Op& operator^=(Op& a, Op b) { return a = a ^ b; }
// Whether every bit of `flag` is set in `set`.
constexpr bool HasFlag(Op set, Op flag) { return (set & flag) == flag; }
