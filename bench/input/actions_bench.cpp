// Per-frame cost of the input actions: the seven actions of InputCtrl enabled, updated once per
// frame by the action system, with the devices still and with every bound control changing.
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/action_system.h"
#include "engine/input/devices.h"
#include "input/input_ctrl.h"

namespace {

using engine::input::Key;

// The engine is not stepped: the loop runs the device and action updates by hand.
struct Rig {
  engine::Engine engine;
  engine::input::Devices& devices = engine::input::attach(engine);
  engine::input::ActionSystem& actions = *engine.service<engine::input::ActionSystem>();
  InputCtrl ctrl{engine::Resources(LAMPLIGHT_SOURCE_DIR "/assets")};
  long long frame = 0;
  double now = 0;

  Rig() {
    engine::log::setConsole(false);
    engine::Engine::CurrentScope atWork(engine);  // the actions are enabled on this engine
    ctrl.Enable();
  }
  void step() {
    ++frame;
    now += 1.0 / 60.0;
    actions.update(now, frame);
  }
};

// Nothing moves: the floor of the update.
void ActionUpdateStill(benchmark::State& state) {
  Rig rig;
  rig.devices.update();
  for (auto _ : state) {
    rig.step();
    benchmark::DoNotOptimize(rig.ctrl.Player().Move().ReadValue<glm::vec2>());
  }
}
BENCHMARK(ActionUpdateStill);

// Every frame the stick and the mouse move and the buttons go down and up in turn ("F" through
// its hold), so every action changes phase or value; the device update is included.
void ActionUpdateBusy(benchmark::State& state) {
  Rig rig;
  const Key keys[] = {Key::F, Key::Space, Key::LeftShift, Key::Escape, Key::R};
  long long i = 0;
  for (auto _ : state) {
    float t = static_cast<float>(i % 100) / 100.0f;
    rig.devices.stick({t, 1 - t});
    rig.devices.mouseMove({1 + t, -t});
    // Each key is held for 30 frames and released for 30, staggered.
    for (int k = 0; k < 5; ++k) {
      long long phase = (i + k * 7) % 60;
      if (phase == 0) rig.devices.keyDown(keys[k]);
      if (phase == 30) rig.devices.keyUp(keys[k]);
    }
    rig.devices.update();
    rig.step();
    benchmark::DoNotOptimize(rig.ctrl.Player().F().WasPerformedThisFrame());
    ++i;
  }
}
BENCHMARK(ActionUpdateBusy);

// The same, with one callback interface registered on all seven actions.
struct Counting : InputCtrl::IPlayerActions {
  long long calls = 0;
  void OnMove(const engine::input::CallbackContext&) override { ++calls; }
  void OnRotate(const engine::input::CallbackContext&) override { ++calls; }
  void OnF(const engine::input::CallbackContext&) override { ++calls; }
  void OnSpace(const engine::input::CallbackContext&) override { ++calls; }
  void OnDash(const engine::input::CallbackContext&) override { ++calls; }
  void OnPause(const engine::input::CallbackContext&) override { ++calls; }
  void OnR(const engine::input::CallbackContext&) override { ++calls; }
};

void ActionUpdateBusyWithCallbacks(benchmark::State& state) {
  Counting counting;
  Rig rig;
  rig.ctrl.Player().AddCallbacks(&counting);
  long long i = 0;
  for (auto _ : state) {
    float t = static_cast<float>(i % 100) / 100.0f;
    rig.devices.stick({t, 1 - t});
    rig.devices.mouseMove({1 + t, -t});
    if (i % 60 == 0) rig.devices.keyDown(Key::Space);
    if (i % 60 == 30) rig.devices.keyUp(Key::Space);
    rig.devices.update();
    rig.step();
    ++i;
  }
  state.counters["callbacks/frame"] = static_cast<double>(counting.calls) / static_cast<double>(i);
}
BENCHMARK(ActionUpdateBusyWithCallbacks);

}  // namespace
