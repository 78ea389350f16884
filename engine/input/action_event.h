// What an action tells its subscribers: the callback context, and the ordered subscriber list of
// one notification (started, performed or canceled).
#pragma once

#include <cstddef>
#include <functional>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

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

// An ordered list of subscribers. Subscribers run in the order they were added. Adding or
// removing during a notification is safe: a removed subscriber is not called any more, an added
// one is called from the next notification on.
class ActionEvent {
 public:
  using Handler = std::function<void(const CallbackContext&)>;

  // Adds a subscriber; `owner` identifies it for remove(owner). Returns a token for remove(token).
  int add(Handler handler, const void* owner = nullptr);
  // Removes the subscriber with this token; false if there is none.
  bool remove(int token);
  // Removes the most recently added subscriber of `owner`; false if it has none.
  bool remove(const void* owner);
  bool contains(const void* owner) const;
  std::size_t size() const;

  void raise(const CallbackContext& context);

 private:
  struct Entry {
    int token;
    const void* owner;
    Handler handler;  // empty once removed during a notification
  };
  void compact();

  std::vector<Entry> entries_;
  int nextToken_ = 1;
  int raising_ = 0;
  bool dirty_ = false;
};

}  // namespace engine::input
