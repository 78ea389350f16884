// Bindings: which control drives an action, through which interaction, in which groups.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine::input {

// The interactions a binding can carry. None: the action follows its type. Hold: the action
// starts when the control passes the press point, is performed once it has stayed there for
// `duration` seconds of unscaled time, and is canceled when it drops back (early or not).
struct Interaction {
  enum class Kind { None, Hold };
  static constexpr float defaultHoldDuration = 0.4f;
  static constexpr float defaultPressPoint = 0.5f;

  Kind kind = Kind::None;
  float duration = defaultHoldDuration;
  float pressPoint = defaultPressPoint;

  // Parses a binding's interaction text: "" (none), "Hold", "Hold(duration=0.8,pressPoint=0.6)".
  // Throws std::invalid_argument naming the problem.
  static Interaction parse(std::string_view text);
};

// A binding as written in the definition. As a mask (ActionAsset::bindingMask, FindBinding),
// every field that is set must match and the empty ones match anything.
struct InputBinding {
  std::string name;
  std::string id;
  std::string path;          // "<Keyboard>/f"
  std::string interactions;  // "Hold"
  std::string processors;
  std::string groups;        // ";"-separated
  std::string action;        // the action's name (or id) within its map
  bool isComposite = false;
  bool isPartOfComposite = false;

  // As a mask: whether `binding` matches. Paths compare by the control they name (so case and
  // spelling variants match), groups match when the binding is in any of the mask's groups.
  bool matches(const InputBinding& binding) const;
};

}  // namespace engine::input
