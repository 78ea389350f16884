/*
 * Drives the enabled actions of one engine. attach() registers the devices' update and the
 * actions' update as systems, and update() then walks the list that join() and leave() maintain,
 * which may change during the walk.
 */
#include "engine/input/action_system.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/input/devices.h"
#include "engine/input/input_action.h"

namespace engine::input {

ActionSystem::ActionSystem(Devices& devices) : devices_(&devices) {}

ActionSystem::~ActionSystem() {
  // The actions outlive the engine (the game's wrapper is static); they leave disabled.
  while (!enabled_.empty()) {
    // Takes the front afresh each time because disable() is expected to shrink the list through
    // leave(); an iterator would not survive that.
    InputAction* action = enabled_.front();
    if (action)
      action->disable();
    else
      enabled_.erase(enabled_.begin());
  }
}

void ActionSystem::join(InputAction& action) { enabled_.push_back(&action); }

void ActionSystem::leave(InputAction& action) {
  auto it = std::find(enabled_.begin(), enabled_.end(), &action);
  if (it == enabled_.end()) return;
  // Erasing during a walk would shift later entries: with A, B, C, if B leaves during its own
  // update, C would move into B's index and be skipped.
  if (walking_) {
    *it = nullptr;
    holes_ = true;
  } else {
    enabled_.erase(it);
  }
}

void ActionSystem::update(double now, long long frame) {
  frame_ = frame;
  now_ = now;
  struct Walk {
    ActionSystem& system;
    explicit Walk(ActionSystem& s) : system(s) { ++system.walking_; }
    ~Walk() {
      if (--system.walking_ == 0 && system.holes_) {
        std::erase(system.enabled_, nullptr);
        system.holes_ = false;
      }
    }
  } walk(*this);
  // `n` is fixed at the start, so an action that joins during the walk waits for the next update.
  // Indexing stays valid when that join reallocates the list.
  for (std::size_t i = 0, n = enabled_.size(); i < n; ++i)
    if (InputAction* a = enabled_[i]) a->update(*devices_, now, frame);
}

std::size_t ActionSystem::enabledCount() const {
  return static_cast<std::size_t>(std::count_if(enabled_.begin(), enabled_.end(), [](auto* a) { return a != nullptr; }));
}

Devices& attach(Engine& engine, glm::vec2 screenSize) {
  if (Devices* existing = engine.service<Devices>()) return *existing;
  // The engine drops its systems before it destroys its services, so the references hold.
  Devices& devices = engine.addService<Devices>(screenSize);
  engine.addSystem(Stage::Input, [&devices](Engine&) { devices.update(); });
  ActionSystem& actions = engine.addService<ActionSystem>(devices);
  engine.addSystem(Stage::Actions, [&actions](Engine& e) { actions.update(e.time().unscaledNow, e.time().frame); });
  return devices;
}

}  // namespace engine::input
