/*
 * Turns control path text into Control values and back, and reads a Control's present state from a
 * Devices. A path is split at its brackets, the device part picks a table of spellings, and the
 * position of the matching spelling becomes the Control's index, which is later cast straight back
 * to an enum value. The tables therefore have to stay in the order of the enums they mirror.
 * Failure is reported as an empty optional, and nothing here keeps state between calls.
 */
#include "engine/input/control_path.h"

#include <array>
#include <glm/geometric.hpp>

#include "engine/input/devices.h"
#include "engine/input/name_match.h"

namespace engine::input {
namespace {

using detail::equalsIgnoringCase;

// Path spellings of the keys, in Key order; the keyboard's own names are lower case.
constexpr std::array<const char*, keyCount> keyPathNames = {
    "a",         "b",        "c",  "d",    "e",    "f",     "g",     "h",      "i",     "j",
    "k",         "l",        "m",  "n",    "o",    "p",     "q",     "r",      "s",     "t",
    "u",         "v",        "w",  "x",    "y",    "z",     "0",     "1",      "2",     "3",
    "4",         "5",        "6",  "7",    "8",    "9",     "space", "escape", "enter", "tab",
    "leftShift", "leftCtrl", "up", "down", "left", "right",
};

// Path spellings of the pad buttons, in PadButton order. The stick clicks are "...StickPress"
// because "leftStick" names the two-axis stick itself (names are compared without case).
constexpr std::array<const char*, padButtonCount> padPathNames = {
    "a",         "b",           "x",      "y",        "back",    "guide",
    "start",     "leftStickPress", "rightStickPress", "leftShoulder", "rightShoulder",
    "dpadUp",    "dpadDown",    "dpadLeft", "dpadRight", "leftTrigger", "rightTrigger",
};

// Must stand in MouseButton order, because Control::button() casts the position found here to that
// type.
constexpr std::array<const char*, 2> mouseButtonPathNames = {"leftButton", "rightButton"};
// Must stand in VectorControl order: path() looks a two-axis index up here, so 2 gives
// "leftStick".
constexpr std::array<const char*, 4> vectorPathNames = {"delta", "position", "leftStick", "rightStick"};

std::string joined(const std::vector<std::string>& names) {
  std::string out;
  for (const auto& n : names) {
    if (!out.empty()) out += ", ";
    out += n;
  }
  return out;
}

// The mouse and stick names are written out by hand, so they must be kept in step with the
// branches of resolveControl(); its error text and knownControlPaths() both show this list.
std::vector<std::string> controlNamesOf(DeviceKind device) {
  std::vector<std::string> out;
  switch (device) {
    case DeviceKind::Keyboard:
      out.assign(keyPathNames.begin(), keyPathNames.end());
      break;
    case DeviceKind::Mouse:
      out = {mouseButtonPathNames[0], mouseButtonPathNames[1], "delta", "position"};
      break;
    case DeviceKind::Gamepad:
      out.push_back("leftStick");
      out.push_back("rightStick");
      out.insert(out.end(), padPathNames.begin(), padPathNames.end());
      break;
  }
  return out;
}

// The position found is the enum value itself. "LEFTSHIFT" gives 40 in the key table, after 26
// letters, 10 digits and 4 more keys, just as "leftShift" does.
template <std::size_t N>
std::optional<int> indexIn(const std::array<const char*, N>& names, std::string_view name) {
  for (std::size_t i = 0; i < N; ++i)
    if (equalsIgnoringCase(name, names[i])) return static_cast<int>(i);
  return std::nullopt;
}

std::optional<DeviceKind> deviceFromName(std::string_view name) {
  for (DeviceKind d : {DeviceKind::Keyboard, DeviceKind::Mouse, DeviceKind::Gamepad})
    if (equalsIgnoringCase(name, deviceKindName(d))) return d;
  return std::nullopt;
}

// Both results are views into the caller's text and live only as long as it does. For
// "<Mouse>/delta" the bracket closes at 6, so the device is the 5 characters from 1 and the
// control starts at 8. The outputs may have been written even when the result is false.
bool splitPath(std::string_view path, std::string_view& device, std::string_view& control) {
  // The size is tested first because front() of an empty view is undefined.
  if (path.size() < 4 || path.front() != '<') return false;
  auto close = path.find('>');
  // The bounds test must precede path[close + 1]: "<Mouse>" ends at its bracket and fails here
  // instead of being read past its end.
  if (close == std::string_view::npos || close + 1 >= path.size() || path[close + 1] != '/') return false;
  device = path.substr(1, close - 1);
  control = path.substr(close + 2);
  // Turns down "<>/a" and "<Mouse>/", which have the right punctuation but an empty part.
  return !device.empty() && !control.empty();
}

}  // namespace

const char* deviceKindName(DeviceKind device) {
  switch (device) {
    case DeviceKind::Keyboard:
      return "Keyboard";
    case DeviceKind::Mouse:
      return "Mouse";
    case DeviceKind::Gamepad:
      return "Gamepad";
  }
  return "?";
}

// The index is used unchecked, so it must lie within the table that the device and kind select.
std::string Control::path() const {
  std::string out = std::string("<") + deviceKindName(device) + ">/";
  // Kind is decided before device because all two-axis names share one table; index 2 on the
  // gamepad is "leftStick" here but "x" in the button table.
  if (kind == ControlKind::Vector2) return out + vectorPathNames[index];
  switch (device) {
    case DeviceKind::Keyboard:
      return out + keyPathNames[index];
    case DeviceKind::Mouse:
      return out + mouseButtonPathNames[index];
    case DeviceKind::Gamepad:
      return out + padPathNames[index];
  }
  return out;
}

// The pointer leads to live state, not a snapshot: the edges it shows are replaced at the next
// Devices::update().
const ButtonState* Control::button(const Devices& devices) const {
  if (kind != ControlKind::Button) return nullptr;
  switch (device) {
    case DeviceKind::Keyboard:
      return &devices.keyboard().key(static_cast<Key>(index));
    case DeviceKind::Mouse:
      return &devices.mouse().button(static_cast<MouseButton>(index));
    case DeviceKind::Gamepad:
      return &devices.gamepad().button(static_cast<PadButton>(index));
  }
  return nullptr;
}

// vector() and actuation() call each other, but each settles its own kind first: buttons end in
// actuation() and two-axis controls end here, so the pair cannot loop.
glm::vec2 Control::vector(const Devices& devices) const {
  if (kind == ControlKind::Button) return {actuation(devices), 0};
  switch (static_cast<VectorControl>(index)) {
    case VectorControl::MouseDelta:
      return devices.mouse().delta();
    case VectorControl::MousePosition:
      return devices.mouse().position();
    case VectorControl::LeftStick:
      return devices.gamepad().leftStick();
    case VectorControl::RightStick:
      return devices.gamepad().rightStick();
  }
  return {0, 0};
}

float Control::actuation(const Devices& devices) const {
  if (kind == ControlKind::Button) return button(devices)->held ? 1.0f : 0.0f;
  // Not limited to 1: a stick at (1, 1) gives about 1.41, and a mouse position gives its distance
  // from the screen origin in pixels.
  return glm::length(vector(devices));
}

std::optional<Control> resolveControl(std::string_view path, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<Control> {
    // The caller's string is written on failure only; after a success it still holds whatever it
    // held before.
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  std::string_view deviceName, controlName;
  if (!splitPath(path, deviceName, controlName))
    return fail("control path \"" + std::string(path) + "\" is not of the form <Device>/control");
  auto device = deviceFromName(deviceName);
  if (!device)
    return fail("control path \"" + std::string(path) + "\" names no known device (known: Keyboard, Mouse, Gamepad)");

  // A new Control is of kind Button, so the key and button branches below have just the index to
  // set.
  Control c;
  c.device = *device;
  switch (*device) {
    case DeviceKind::Keyboard:
      if (auto k = indexIn(keyPathNames, controlName)) {
        c.index = *k;
        return c;
      }
      break;
    case DeviceKind::Mouse:
      if (auto b = indexIn(mouseButtonPathNames, controlName)) {
        c.index = *b;
        return c;
      }
      if (equalsIgnoringCase(controlName, "delta") || equalsIgnoringCase(controlName, "position")) {
        c.kind = ControlKind::Vector2;
        c.index = static_cast<int>(equalsIgnoringCase(controlName, "delta") ? VectorControl::MouseDelta
                                                                            : VectorControl::MousePosition);
        return c;
      }
      break;
    case DeviceKind::Gamepad:
      if (equalsIgnoringCase(controlName, "leftStick") || equalsIgnoringCase(controlName, "rightStick")) {
        // Kind and index have to change together, since index 2 means the left stick as a two-axis
        // control and the x button as a Button.
        c.kind = ControlKind::Vector2;
        c.index = static_cast<int>(equalsIgnoringCase(controlName, "leftStick") ? VectorControl::LeftStick
                                                                                : VectorControl::RightStick);
        return c;
      }
      if (auto b = indexIn(padPathNames, controlName)) {
        c.index = *b;
        return c;
      }
      break;
  }
  return fail("control path \"" + std::string(path) + "\": the " + deviceKindName(*device) +
              " has no control \"" + std::string(controlName) + "\" (known: " + joined(controlNamesOf(*device)) +
              ")");
}

// The control part must be present but is not looked up, so "<Mouse>/nothing" still gives Mouse.
std::optional<DeviceKind> deviceOfPath(std::string_view path) {
  std::string_view device, control;
  if (!splitPath(path, device, control)) return std::nullopt;
  return deviceFromName(device);
}

std::vector<std::string> knownControlPaths() {
  std::vector<std::string> out;
  for (DeviceKind d : {DeviceKind::Keyboard, DeviceKind::Mouse, DeviceKind::Gamepad})
    for (const auto& name : controlNamesOf(d)) out.push_back(std::string("<") + deviceKindName(d) + ">/" + name);
  return out;
}

}  // namespace engine::input
