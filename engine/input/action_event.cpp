#include "engine/input/action_event.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/log.h"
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

int ActionEvent::add(Handler handler, const void* owner) {
  entries_.push_back({nextToken_, owner, std::move(handler)});
  return nextToken_++;
}

bool ActionEvent::remove(int token) {
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->token != token || !it->handler) continue;
    if (raising_) {
      it->handler = nullptr;
      dirty_ = true;
    } else {
      entries_.erase(it);
    }
    return true;
  }
  return false;
}

bool ActionEvent::remove(const void* owner) {
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
    if (it->owner == owner && it->handler) return remove(it->token);
  return false;
}

bool ActionEvent::contains(const void* owner) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [owner](const Entry& e) { return e.owner == owner && e.handler; });
}

std::size_t ActionEvent::size() const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return bool(e.handler); }));
}

void ActionEvent::raise(const CallbackContext& context) {
  if (entries_.empty()) return;
  ++raising_;
  struct Done {
    ActionEvent& e;
    ~Done() {
      if (--e.raising_ == 0 && e.dirty_) e.compact();
    }
  } done{*this};
  // Entries may be appended while this runs; those wait for the next notification. The handler
  // is copied so that removing the running subscriber from inside itself is safe.
  for (std::size_t i = 0, n = entries_.size(); i < n; ++i) {
    if (!entries_[i].handler) continue;
    Handler h = entries_[i].handler;
    // One failing subscriber must not keep the others, or the other actions, from hearing.
    try {
      h(context);
    } catch (const std::exception& e) {
      log::error("action \"" + context.action().name() + "\" " + actionPhaseName(context.phase()) +
                 " subscriber failed: " + e.what());
    }
  }
}

void ActionEvent::compact() {
  std::erase_if(entries_, [](const Entry& e) { return !e.handler; });
  dirty_ = false;
}

}  // namespace engine::input
