// What an action tells its subscribers: the callback context, and the subscriber list of one
// notification (started, performed or canceled).
#pragma once

#include <glm/vec2.hpp>
#include <string_view>

#include "engine/core/subscribers.h"

namespace engine::input {

class InputAction;

// Phases of an action. Waiting: enabled, nothing going on. Started: the control is actuated and
// the interaction has begun. Performed: the interaction completed (a value action stays
// performed while its control is actuated). Canceled: the interaction ended; the action is back
// to waiting once the notification has gone out. Disabled: not enabled.
enum class ActionPhase { Disabled, Waiting, Started, Performed, Canceled };
const char* actionPhaseName(ActionPhase phase);  // "Disabled", "Waiting", ...

// One notification: valid only during the call that receives it.
class CallbackContext {
 public:
  CallbackContext(InputAction& action, ActionPhase phase, glm::vec2 value, std::string_view control,
                  double time, double startTime)
      : action_(&action), phase_(phase), value_(value), control_(control), time_(time), startTime_(startTime) {}

  InputAction& action() const { return *action_; }
  ActionPhase phase() const { return phase_; }
  bool started() const { return phase_ == ActionPhase::Started; }
  bool performed() const { return phase_ == ActionPhase::Performed; }
  bool canceled() const { return phase_ == ActionPhase::Canceled; }
  // The canonical path of the control that drove the notification ("<Keyboard>/f").
  std::string_view control() const { return control_; }
  // Unscaled seconds: when this happened, and when the interaction began.
  double time() const { return time_; }
  double startTime() const { return startTime_; }
  double duration() const { return time_ - startTime_; }

  // The value at this notification: float for button actions (the actuation), glm::vec2 for
  // two-axis value actions. Reading the other type is a programming error and throws.
  template <class T>
  T ReadValue() const;

 private:
  InputAction* action_;
  ActionPhase phase_;
  glm::vec2 value_;
  std::string_view control_;
  double time_;
  double startTime_;
};

// The subscribers of one notification of an action (started, performed or canceled): the
// engine's one subscriber list (see engine/core/subscribers.h for order, owners and changes
// during a notification). A subscriber that throws is logged with the action and the phase, and
// the others, and the other actions, still hear.
class ActionEvent : public Subscribers<const CallbackContext&> {
 public:
  using Handler = Callback;

  void raise(const CallbackContext& context);
};

}  // namespace engine::input
