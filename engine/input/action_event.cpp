/*
 * Gives subscribers typed access to an action's value and puts phases into words for messages.
 * ReadValue checks the action's value kind first, so reading the wrong type throws instead of
 * returning half a vector.
 */
#include "engine/input/action_event.h"

#include <stdexcept>

#include "engine/input/input_action.h"

namespace engine::input {

const char* actionPhaseName(ActionPhase phase) {
  switch (phase) {
    case ActionPhase::Disabled:
      return "Disabled";
    case ActionPhase::Waiting:
      return "Waiting";
    case ActionPhase::Started:
      return "Started";
    case ActionPhase::Performed:
      return "Performed";
    case ActionPhase::Canceled:
      return "Canceled";
  }
  // Reached only by a value outside the enum. With no default case above, compilers can warn when
  // a new phase is not named here.
  return "?";
}

template <>
float CallbackContext::ReadValue<float>() const {
  if (action_->valueKind() != ControlKind::Button)
    throw std::logic_error("action \"" + action_->name() + "\" has a two-axis value; read it as glm::vec2");
  return value_.x;
}

template <>
glm::vec2 CallbackContext::ReadValue<glm::vec2>() const {
  if (action_->valueKind() != ControlKind::Vector2)
    throw std::logic_error("action \"" + action_->name() + "\" has a float value; read it as float");
  return value_;
}

void ActionEvent::raise(const CallbackContext& context) {
  Subscribers::raise(
      [&context] {
        return "action \"" + context.action().name() + "\" " + actionPhaseName(context.phase()) +
               " subscriber failed";
      },
      context);
}

}  // namespace engine::input
