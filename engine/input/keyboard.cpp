/*
 * Translates between keys and their names and keeps the press state of the keyboard for each
 * frame. Two tables indexed by the numeric value of Key serve different readers: the lower-case
 * one answers name lookups, the other gives reflection its enumerator names. beginFrame has to run
 * before the frame's presses, because it clears the any-key flag that press sets.
 */
#include "engine/input/keyboard.h"

#include "engine/input/name_match.h"
#include "engine/reflect/reflect.h"

namespace engine::input {
namespace {

using detail::equalsIgnoringCase;

// Entry i names the key whose value is i, so the order must match Key exactly; an entry missing at
// the end would be a null pointer.
constexpr std::array<const char*, keyCount> names = {
    "a",         "b",        "c",  "d",    "e",    "f",     "g",     "h",      "i",     "j",
    "k",         "l",        "m",  "n",    "o",    "p",     "q",     "r",      "s",     "t",
    "u",         "v",        "w",  "x",    "y",    "z",     "0",     "1",      "2",     "3",
    "4",         "5",        "6",  "7",    "8",    "9",     "space", "escape", "enter", "tab",
    "leftshift", "leftctrl", "up", "down", "left", "right",
};

}  // namespace

const char* keyName(Key key) { return names[static_cast<int>(key)]; }

std::optional<Key> keyFromName(std::string_view name) {
  for (int i = 0; i < keyCount; ++i)
    if (equalsIgnoringCase(name, names[i])) return static_cast<Key>(i);
  return std::nullopt;
}

std::vector<std::string> keyNames() { return {names.begin(), names.end()}; }

void Keyboard::beginFrame() {
  for (auto& k : keys_) k.beginFrame();
  anyWentDown_ = false;
}

void Keyboard::press(Key k) {
  ButtonState& s = keys_[static_cast<int>(k)];
  s.press();
  // Read after the press, so the flag follows what ButtonState recorded, and once set it survives
  // later presses until beginFrame.
  anyWentDown_ = anyWentDown_ || s.wentDown;
}

void Keyboard::release(Key k) { keys_[static_cast<int>(k)].release(); }

}  // namespace engine::input

namespace engine::input {
namespace {

// Key codes in the member model, under the names of the enumerators, so that scene data can
// name a key ("E") where a component takes one.
constexpr std::array<const char*, keyCount> enumerators = {
    "A",      "B",      "C",      "D",      "E",      "F",      "G",      "H",      "I",
    "J",      "K",      "L",      "M",      "N",      "O",      "P",      "Q",      "R",
    "S",      "T",      "U",      "V",      "W",      "X",      "Y",      "Z",      "Digit0",
    "Digit1", "Digit2", "Digit3", "Digit4", "Digit5", "Digit6", "Digit7", "Digit8", "Digit9",
    "Space",  "Escape", "Enter",  "Tab",    "LeftShift", "LeftCtrl", "Up", "Down", "Left",
    "Right",
};

// Initialising this constant performs the registration during static initialisation, without an
// explicit call.
const bool keyCodeRegistered = [] {
  reflect::Enum<Key> e("KeyCode");
  e.module("engine");
  for (int i = 0; i < keyCount; ++i) e.value(enumerators[i], static_cast<Key>(i));
  return true;
}();

}  // namespace
}  // namespace engine::input
