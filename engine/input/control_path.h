// Control paths: the text by which bindings and on-screen controls name one control of a device.
//
// A path is "<Device>/control": "<Keyboard>/f", "<Keyboard>/leftShift", "<Mouse>/delta",
// "<Mouse>/leftButton", "<Gamepad>/leftStick", "<Gamepad>/start". Device and control names are
// compared without case. The controls are those the devices have:
//   <Keyboard>  every key of Keyboard ("a".."z", "0".."9", "space", "escape", "enter", "tab",
//               "leftShift", "leftCtrl", "up", "down", "left", "right")
//   <Mouse>     "leftButton", "rightButton" (buttons); "delta", "position" (two-axis)
//   <Gamepad>   "leftStick", "rightStick" (two-axis); every button of Gamepad ("a", "b", "start", ...)
#pragma once

#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::input {

class Devices;
struct ButtonState;

enum class DeviceKind { Keyboard, Mouse, Gamepad };
const char* deviceKindName(DeviceKind device);  // "Keyboard", "Mouse", "Gamepad"

// What a control yields: a button reads 0 or 1 as its actuation; a two-axis control reads a
// vector (its actuation is the vector's length).
enum class ControlKind { Button, Vector2 };

enum class VectorControl { MouseDelta, MousePosition, LeftStick, RightStick };

// One resolved control. `index` is the Key, MouseButton or PadButton for buttons and the
// VectorControl for two-axis controls.
struct Control {
  DeviceKind device = DeviceKind::Keyboard;
  ControlKind kind = ControlKind::Button;
  int index = 0;

  friend bool operator==(const Control&, const Control&) = default;

  // The canonical path ("<Keyboard>/leftShift"): device and control in their documented case.
  std::string path() const;

  // This frame's state on `devices`. button() is nullptr for a two-axis control.
  const ButtonState* button(const Devices& devices) const;
  glm::vec2 vector(const Devices& devices) const;  // (actuation, 0) for a button
  float actuation(const Devices& devices) const;   // 0..1 for buttons, the length for vectors
};

// Resolves a path. On failure returns nothing and, when `error` is given, says why, with the
// known device or control names.
std::optional<Control> resolveControl(std::string_view path, std::string* error = nullptr);

// The device part of a path ("<Gamepad>/leftStick" -> Gamepad), if it names a known device.
std::optional<DeviceKind> deviceOfPath(std::string_view path);

// Every path that resolves, canonical, device by device (for hints and tests).
std::vector<std::string> knownControlPaths();

}  // namespace engine::input
