// Bindings: which control drives an action, through which interaction, in which groups.
#pragma once

#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/control_path.h"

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
//
// A composite binding reads several button controls as one value. It is written as its head,
// with `isComposite` and the composite's kind as its `path`, followed directly by its parts, each
// with `isPartOfComposite`, the part's name as its `name` and its control as its `path`; every
// one names the same action. The one kind is "2DVector": four buttons, "up", "down", "left" and
// "right", read as a two-axis value.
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

// What one binding of an action reads: a single control, or a composite of button controls.
//
// A "2DVector" composite reads (right - left, up - down) with each part 0 or 1, shortened to
// length 1 when it is longer, so that a diagonal is no faster than a straight line; opposite
// parts cancel. Its actuation is the value's length. A part that is not given reads as released.
class BoundControl {
 public:
  BoundControl() = default;
  explicit BoundControl(const Control& control) : single_(control) {}

  // The composite of a head binding's path ("2DVector", without case); throws
  // std::invalid_argument for a kind that does not exist.
  static BoundControl composite(std::string_view kind);
  // The part names of a composite kind, in their order; throws like composite().
  static const std::vector<std::string>& partNames(std::string_view kind);

  // Adds the part that `binding` names (its `name`) with its control; throws
  // std::invalid_argument for an unknown or repeated part, or a control that is no button.
  void addPart(const InputBinding& binding, const Control& control);

  bool isComposite() const { return !single_; }
  // A composite reads a two-axis value.
  ControlKind kind() const { return single_ ? single_->kind : ControlKind::Vector2; }
  // The control's canonical path, or the composite with its parts:
  // "2DVector(up=<Keyboard>/w, down=<Keyboard>/s, left=<Keyboard>/a, right=<Keyboard>/d)".
  std::string path() const;
  // Whether every control it reads belongs to one of `devices`.
  bool usesOnly(const std::vector<DeviceKind>& devices) const;
  // Whether a binding mask selects it: it matches the head binding or one of the parts.
  bool selectedBy(const InputBinding& mask, const InputBinding& head) const;

  // This frame's state on `devices`. button() is nullptr for a composite and a two-axis control.
  const ButtonState* button(const Devices& devices) const;
  glm::vec2 vector(const Devices& devices) const;
  float actuation(const Devices& devices) const;

 private:
  struct Part {
    int slot;  // index into the kind's part names
    Control control;
    InputBinding binding;
  };
  std::optional<Control> single_;
  std::string kind_;
  std::vector<Part> parts_;
};

}  // namespace engine::input
