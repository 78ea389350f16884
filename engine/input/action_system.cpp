#include "engine/input/action_system.h"

#include <algorithm>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/devices.h"
#include "engine/input/input_action.h"

namespace engine::input {
namespace {

ActionSystem* currentSystem = nullptr;

// Enabled actions. While an update walks the list, a disabled action leaves a nullptr behind
// (compacted afterwards) and a newly enabled one waits for the next update.
struct EnabledList {
  std::vector<InputAction*> actions;
  int walking = 0;
  bool holes = false;
};
EnabledList& enabled() {
  static EnabledList list;
  return list;
}

}  // namespace

namespace detail {

void actionEnabled(InputAction& action) { enabled().actions.push_back(&action); }

void actionDisabled(InputAction& action) {
  auto& list = enabled();
  auto it = std::find(list.actions.begin(), list.actions.end(), &action);
  if (it == list.actions.end()) return;
  if (list.walking) {
    *it = nullptr;
    list.holes = true;
  } else {
    list.actions.erase(it);
  }
}

}  // namespace detail

ActionSystem::ActionSystem(Devices& devices) : devices_(&devices) { currentSystem = this; }

ActionSystem::~ActionSystem() {
  detach();
  if (currentSystem == this) currentSystem = nullptr;
}

ActionSystem* ActionSystem::current() { return currentSystem; }

void ActionSystem::attach(Engine& engine) {
  detach();
  engine_ = &engine;
  systemId_ = engine.addSystem(Stage::Actions, [this](Engine& e) { update(e.time().unscaledNow, e.time().frame); });
}

void ActionSystem::detach() {
  if (engine_ && Engine::current() == engine_) engine_->removeSystem(systemId_);
  engine_ = nullptr;
  systemId_ = 0;
}

void ActionSystem::update(double now, long long frame) {
  frame_ = frame;
  now_ = now;
  auto& list = enabled();
  struct Walk {
    EnabledList& list;
    explicit Walk(EnabledList& l) : list(l) { ++list.walking; }
    ~Walk() {
      if (--list.walking == 0 && list.holes) {
        std::erase(list.actions, nullptr);
        list.holes = false;
      }
    }
  } walk(list);
  for (std::size_t i = 0, n = list.actions.size(); i < n; ++i)
    if (InputAction* a = list.actions[i]) a->update(*devices_, now, frame);
}

std::size_t ActionSystem::enabledCount() {
  const auto& list = enabled().actions;
  return static_cast<std::size_t>(std::count_if(list.begin(), list.end(), [](auto* a) { return a != nullptr; }));
}

}  // namespace engine::input
