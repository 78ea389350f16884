/*
 * Turns the state of bound controls into an action's phase, value and events. addBinding() checks
 * and stores bindings, refreshBindings() marks those in use, and enable() joins the current
 * ActionSystem. update() samples the strongest active binding and passes it to process(), which
 * tracks the pressed state and leaves the started, performed and canceled events to the plain or
 * the hold handling. Subscribers run inside these calls and may disable the action, so the phase
 * must be tested again after a notification.
 */
#include "engine/input/input_action.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/action_asset.h"
#include "engine/input/action_map.h"
#include "engine/input/action_system.h"
#include "engine/input/devices.h"

namespace engine::input {
namespace {

// Hold durations are compared with a sum of frame steps, which misses an exact 0.4 by a hair.
constexpr double holdTolerance = 1e-6;

const char* kindName(ControlKind kind) { return kind == ControlKind::Vector2 ? "a two-axis value" : "a button"; }

}  // namespace

InputAction::InputAction(std::string name, Type type, std::string expectedControlType, bool initialStateCheck,
                         std::string id)
    : name_(std::move(name)),
      id_(std::move(id)),
      type_(type),
      expectedControlType_(std::move(expectedControlType)),
      initialStateCheck_(initialStateCheck) {
  if (expectedControlType_ == "Vector2") {
    valueKind_ = ControlKind::Vector2;
  } else if (expectedControlType_ == "Button" || expectedControlType_ == "Axis" || expectedControlType_.empty()) {
    // A single float is the default reading; a Value action with an empty type may still turn to
    // Vector2 with its first binding.
    valueKind_ = ControlKind::Button;
  } else {
    throw std::invalid_argument("action \"" + name_ + "\": unknown expected control type \"" + expectedControlType_ +
                                "\" (known: Vector2, Axis, Button)");
  }
  if (type_ == Type::Button && valueKind_ == ControlKind::Vector2)
    throw std::invalid_argument("action \"" + name_ + "\": a button action cannot expect a Vector2 control");
}

InputAction::~InputAction() {
  // This does not go through disable(), so the destructor itself raises no canceled event.
  if (system_) system_->leave(*this);
}

void InputAction::addBinding(const InputBinding& binding) {
  if (enabled()) throw std::logic_error("action \"" + name_ + "\": bindings cannot change while it is enabled");
  // Never returns normally, and the code below counts on that, for instance when it dereferences
  // control.
  auto fail = [&](const std::string& why) {
    throw std::invalid_argument("action \"" + name_ + "\", binding \"" + binding.path + "\": " + why);
  };
  if (!binding.processors.empty()) fail("processors are not supported (\"" + binding.processors + "\")");
  std::optional<Control> control;
  if (!binding.isComposite) {
    std::string error;
    control = resolveControl(binding.path, &error);
    if (!control) fail(error);
  }
  const bool part = binding.isPartOfComposite && !binding.isComposite;
  // A part joins the last binding added, so the order of calls matters; the empty test must come
  // first because back() needs an element.
  if (part && (bindings_.empty() || !bindings_.back().control.isComposite()))
    fail("a part of a composite follows its composite binding");
  BoundControl bound;
  try {
    if (part)
      bindings_.back().control.addPart(binding, *control);
    else
      bound = binding.isComposite ? BoundControl::composite(binding.path) : BoundControl(*control);
  } catch (const std::invalid_argument& e) {
    fail(e.what());
  }
  if (part) {
    // The new part belongs to the composite, so the stored path that callbacks and activeControl()
    // report is built again.
    bindings_.back().path = bindings_.back().control.path();
    refreshBindings();
    return;
  }
  // Must precede the kind check: an untyped Value action takes the kind of its first binding, and
  // later bindings have to match it.
  if (bindings_.empty() && type_ == Type::Value && expectedControlType_.empty()) valueKind_ = bound.kind();
  if (bound.kind() != valueKind_)
    fail(std::string("the control gives ") + kindName(bound.kind()) + ", the action reads " + kindName(valueKind_));
  Binding b;
  b.control = bound;
  try {
    b.interaction = Interaction::parse(binding.interactions);
  } catch (const std::invalid_argument& e) {
    fail(e.what());
  }
  b.path = bound.path();
  // The two vectors run in parallel, as refreshBindings() reads both at the same index. A part
  // adds to neither.
  bindingData_.push_back(binding);
  bindings_.push_back(std::move(b));
  refreshBindings();
}

// Unselected bindings are switched off rather than removed, which keeps driver_ a valid index.
// With no map or asset, every binding is active.
void InputAction::refreshBindings() {
  const ActionAsset* asset = map_ ? map_->asset() : nullptr;
  for (std::size_t i = 0; i < bindings_.size(); ++i) {
    bool active = true;
    if (asset && asset->bindingMask() && !bindings_[i].control.selectedBy(*asset->bindingMask(), bindingData_[i]))
      active = false;
    if (asset && asset->devices() && !bindings_[i].control.usesOnly(*asset->devices())) active = false;
    bindings_[i].active = active;
  }
}

void InputAction::enable() {
  if (enabled()) return;
  Engine* engine = Engine::current();
  ActionSystem* system = engine ? engine->service<ActionSystem>() : nullptr;
  resetState();
  phase_ = ActionPhase::Waiting;
  system_ = system;
  if (!system) {
    log::warning("action \"" + name_ + "\" was enabled with " +
                 (engine ? "an engine that has no input attached" : "no engine at work") + "; it reads nothing");
    return;
  }
  system->join(*this);
  int best = -1;
  Sample s = read(system->devices(), best);
  if (s.actuation <= 0) return;
  // The control was already actuated at enabling. Either it counts at once, and events may be
  // raised from inside enable(), or the action ignores it until it changes: a key held now must be
  // released and pressed again, while a stick moved from 0.5 to 0.6 starts the action.
  if (initialStateCheck_) {
    process(s, best, system->now(), system->frame());
  } else {
    waitForChange_ = true;
    baseline_ = s;
  }
}

void InputAction::disable() {
  if (!enabled()) return;
  ActionSystem* system = system_;
  if (system) system->leave(*this);
  // An action in progress is closed with a canceled event. The reset comes last because notify()
  // still needs driver_ and startTime_.
  if (inProgress()) {
    phase_ = ActionPhase::Canceled;
    notify(canceled, ActionPhase::Canceled, {0, 0}, system ? system->now() : 0);
  }
  phase_ = ActionPhase::Disabled;
  system_ = nullptr;
  resetState();
}

long long InputAction::currentFrame() const { return system_ ? system_->frame() : 0; }

void InputAction::resetState() {
  value_ = {0, 0};
  driver_ = -1;
  pressed_ = false;
  waitForChange_ = false;
  baseline_ = {};
  startTime_ = 0;
  // The marks must not equal the 0 that currentFrame() gives without a system, or the ThisFrame
  // queries would report something that never happened.
  pressedFrame_ = releasedFrame_ = performedFrame_ = -1;
}

// The kind is checked before the enabled state, so reading the wrong type throws even while the
// action is disabled.
template <>
float InputAction::ReadValue<float>() const {
  if (valueKind_ != ControlKind::Button)
    throw std::logic_error("action \"" + name_ + "\" has a two-axis value; read it as glm::vec2");
  return enabled() ? value_.x : 0.0f;
}

template <>
glm::vec2 InputAction::ReadValue<glm::vec2>() const {
  if (valueKind_ != ControlKind::Vector2)
    throw std::logic_error("action \"" + name_ + "\" has a float value; read it as float");
  return enabled() ? value_ : glm::vec2(0, 0);
}

bool InputAction::WasPressedThisFrame() const { return enabled() && pressedFrame_ == currentFrame(); }
bool InputAction::WasReleasedThisFrame() const { return enabled() && releasedFrame_ == currentFrame(); }
bool InputAction::WasPerformedThisFrame() const { return enabled() && performedFrame_ == currentFrame(); }

std::string InputAction::activeControl() const { return driver_ >= 0 ? bindings_[driver_].path : std::string(); }

InputAction::Sample InputAction::read(const Devices& devices, int& best) const {
  Sample out;
  best = -1;
  for (std::size_t i = 0; i < bindings_.size(); ++i) {
    if (!bindings_[i].active) continue;
    float a = bindings_[i].control.actuation(devices);
    // The strict comparison lets the earlier binding win a tie and leaves best at -1 when nothing
    // is actuated. Lengths are compared as they are, so a mouse delta of length 12 beats a stick
    // at 1.
    if (a > out.actuation) {
      out.actuation = a;
      out.value = bindings_[i].control.vector(devices);
      best = static_cast<int>(i);
    }
  }
  return out;
}

glm::vec2 InputAction::outward(const Sample& s) const {
  return valueKind_ == ControlKind::Vector2 ? s.value : glm::vec2(s.actuation, 0);
}

void InputAction::update(const Devices& devices, double now, long long frame) {
  if (!enabled()) return;
  int best = -1;
  Sample s = read(devices, best);

  // Button edges inside the device update that the held state alone would hide.
  int edge = -1;
  bool tapped = false;     // pressed and released again
  bool repressed = false;  // released and pressed again while the action saw it pressed
  for (std::size_t i = 0; i < bindings_.size(); ++i) {
    if (!bindings_[i].active) continue;
    const ButtonState* b = bindings_[i].control.button(devices);
    if (!b) continue;
    if (b->wentDown && !b->held) tapped = true, edge = static_cast<int>(i);
    // Needs pressed_, because a button that went down, up and down again from rest can simply be
    // read as held.
    if (b->wentDown && b->wentUp && b->held && pressed_) repressed = true, edge = static_cast<int>(i);
  }

  if (waitForChange_) {
    // The edges are asked too, since a tap or a repress can leave the sample equal to the
    // baseline.
    bool changed = tapped || repressed || s.actuation != baseline_.actuation || s.value != baseline_.value;
    if (!changed) return;
    waitForChange_ = false;
  }
  // A made-up full press goes first and the real sample follows, so one update can both start and
  // cancel the action. The tap is passed over while another binding keeps the sample at or above
  // pressPoint.
  if (tapped && s.actuation < pressPoint) {
    process({1, {1, 0}}, edge, now, frame);
    if (!enabled()) return;
  } else if (repressed) {
    // A made-up release ends the running press, so that the real sample below can start a new one.
    process({0, {0, 0}}, edge, now, frame);
    if (!enabled()) return;
  }
  process(s, best, now, frame);
}

void InputAction::process(const Sample& s, int binding, double now, long long frame) {
  // While the action is in progress, a zero sample does not change the driver, so the binding that
  // drove it also ends it under its own interaction.
  if (binding >= 0 && (phase_ == ActionPhase::Waiting || s.actuation > 0)) driver_ = binding;

  // Pressing and releasing have separate thresholds; with a releaseShare below 1, an actuation
  // wavering just around pressPoint does not flip the state.
  if (!pressed_ && s.actuation >= pressPoint) {
    pressed_ = true;
    pressedFrame_ = frame;
  } else if (pressed_ && s.actuation < pressPoint * releaseShare) {
    pressed_ = false;
    releasedFrame_ = frame;
  }

  const Interaction* interaction = driver_ >= 0 ? &bindings_[driver_].interaction : nullptr;
  if (interaction && interaction->kind == Interaction::Kind::Hold) {
    processHold(s, *interaction, now, frame);
  } else {
    processPlain(s, now, frame);
  }
  // Cleared only after the handlers ran, because notify() names the control through driver_.
  if (phase_ == ActionPhase::Waiting && s.actuation <= 0) driver_ = -1;
}

void InputAction::notify(ActionEvent& event, ActionPhase phase, glm::vec2 value, double now) {
  std::string_view control = driver_ >= 0 ? std::string_view(bindings_[driver_].path) : std::string_view();
  event.raise(CallbackContext(*this, phase, value, control, now, startTime_));
}

void InputAction::toWaiting() {
  // A subscriber to canceled may have disabled the action; testing for Canceled keeps this from
  // setting it back to Waiting.
  if (phase_ == ActionPhase::Canceled) phase_ = ActionPhase::Waiting;
}

// Each notification may disable the action (a subscriber's doing): the steps after it check.
void InputAction::processPlain(const Sample& s, double now, long long frame) {
  glm::vec2 v = outward(s);
  // Value actions ignore pressPoint. A stick going from rest to (0.5, 0) raises started and
  // performed, staying there raises nothing, (0.6, 0) raises performed again, and rest raises
  // canceled.
  if (type_ == Type::Value) {
    if (s.actuation > 0) {
      if (phase_ == ActionPhase::Waiting) {
        startTime_ = now;
        value_ = v;
        phase_ = ActionPhase::Started;
        notify(started, ActionPhase::Started, v, now);
        if (phase_ != ActionPhase::Started) return;
        phase_ = ActionPhase::Performed;
        performedFrame_ = frame;
        notify(performed, ActionPhase::Performed, v, now);
      } else if (v != value_) {
        value_ = v;
        performedFrame_ = frame;
        notify(performed, ActionPhase::Performed, v, now);
      }
    } else if (inProgress()) {
      // Zeroed before the event, so a subscriber that reads the action gets the same zero as the
      // context carries.
      value_ = {0, 0};
      phase_ = ActionPhase::Canceled;
      notify(canceled, ActionPhase::Canceled, {0, 0}, now);
      toWaiting();
    }
    return;
  }

  value_ = v;
  if (phase_ == ActionPhase::Waiting && s.actuation > 0) {
    startTime_ = now;
    phase_ = ActionPhase::Started;
    notify(started, ActionPhase::Started, v, now);
  }
  // Not an else branch: an actuation that reaches pressPoint at once gives started and performed
  // in the same update. The phase test also stops here if a subscriber to started disabled the
  // action.
  if (phase_ == ActionPhase::Started && pressed_) {
    phase_ = ActionPhase::Performed;
    performedFrame_ = frame;
    notify(performed, ActionPhase::Performed, v, now);
  }
  // Once performed, the action ends when pressed_ drops; one that only started ends when the
  // actuation is back at zero.
  bool over = phase_ == ActionPhase::Performed ? !pressed_ : s.actuation <= 0;
  if (inProgress() && over) {
    phase_ = ActionPhase::Canceled;
    notify(canceled, ActionPhase::Canceled, v, now);
    toWaiting();
  }
}

void InputAction::processHold(const Sample& s, const Interaction& hold, double now, long long frame) {
  glm::vec2 v = outward(s);
  value_ = v;
  // The hold has its own press point, and the second test keeps a press point of 0 from taking a
  // control at rest as down.
  bool down = s.actuation >= hold.pressPoint && s.actuation > 0;
  if (phase_ == ActionPhase::Waiting && down) {
    startTime_ = now;
    phase_ = ActionPhase::Started;
    notify(started, ActionPhase::Started, v, now);
  }
  // With a duration of 0.4 and a start at 2.0, nothing happens at 2.3 and performed comes at 2.4.
  // The phase then leaves Started, so it comes once per hold.
  if (phase_ == ActionPhase::Started && down && now - startTime_ + holdTolerance >= hold.duration) {
    phase_ = ActionPhase::Performed;
    performedFrame_ = frame;
    notify(performed, ActionPhase::Performed, v, now);
  }
  // Covers both endings: let go at 2.3 in that example, the hold is canceled without having
  // performed; let go later, canceled follows performed.
  if (inProgress() && !down) {
    phase_ = ActionPhase::Canceled;
    notify(canceled, ActionPhase::Canceled, v, now);
    toWaiting();
  }
}

}  // namespace engine::input
