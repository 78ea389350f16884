// An engine with input attached, stepped at a fixed 1/60 s, and a recorder of action
// notifications. The test body acts for the engine: it is the engine at work while the world
// exists, so actions enabled by the test run on it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/action_asset.h"
#include "engine/input/action_system.h"
#include "engine/input/devices.h"
#include "tests/engine/core/core_fixture.h"

namespace inputtest {

struct InputWorld {
  coretest::CodeScenes source;
  engine::Engine engine;
  engine::input::Devices& devices = engine::input::attach(engine);
  engine::input::ActionSystem& actions = *engine.service<engine::input::ActionSystem>();
  engine::Engine::CurrentScope atWork{engine};
  static constexpr double step = 1.0 / 60.0;

  InputWorld() {
    engine::log::setConsole(false);
    engine.setSceneSource(&source);
    source.scenes["empty"] = [](engine::Scene&) {};
    engine.loadScene("empty");
    frame();
  }
  void frame(int n = 1) {
    for (int i = 0; i < n; ++i) engine.step(step);
  }
  engine::Scene& scene() { return *engine.activeScene(); }
};

// Every notification of the actions it listens to, as "Action:Phase" (plus the frame).
struct Recorder {
  std::vector<std::string> seen;
  std::vector<long long> frames;
  std::vector<engine::input::CallbackContext> contexts;

  void listen(engine::input::InputAction& action, const engine::Engine& engine) {
    for (auto* event : {&action.started, &action.performed, &action.canceled})
      event->add([this, &engine](const engine::input::CallbackContext& c) {
        seen.push_back(c.action().name() + ":" + engine::input::actionPhaseName(c.phase()));
        frames.push_back(engine.time().frame);
        contexts.push_back(c);
      }, this);
  }
  int count(const std::string& entry) const {
    int n = 0;
    for (const auto& s : seen) n += s == entry;
    return n;
  }
};

}  // namespace inputtest
