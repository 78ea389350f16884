// Per-frame cost of the control overlay: a whole headless frame of the "labirin" scene with the
// overlay from its template, five fingers down (three on the look pad, one moving; one holding
// the F button; the last in touch order moving on the joystick, so the joystick's scan ray-casts
// all five), the interaction ray's read-change-write of the eight groups, and the update of the
// seven actions. The empty frame (same engine and services, no overlay, no touches) is the floor
// it is measured against.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/ui/rectangle.h"
#include "input/CanvasCtrl.h"
#include "input/InputInject.h"
#include "tests/input/overlay_world.h"

namespace {

void EmptyFrame(benchmark::State& state) {
  inputtest::OverlayWorld world;
  world.engine.loadScene("empty");  // no start-up hooks: no overlay
  world.frame();
  for (auto _ : state) world.frame();
}
BENCHMARK(EmptyFrame);

struct Busy {
  inputtest::OverlayWorld world;
  glm::vec2 f;
  long long i = 0;

  Busy() {
    world.start("labirin");
    CanvasCtrl& ctrl = *InputInject::Ctrl();
    f = ctrl.f->getComponent<engine::ui::Rectangle>()->screenRect().center();
    world.devices.touchDown(1, {1000, 600});
    world.devices.touchDown(2, {1200, 800});
    world.devices.touchDown(3, {1600, 900});
    world.devices.touchDown(4, f);
    world.devices.touchDown(5, {360, 360});
    world.frame(2);
  }
  void frame() {
    const float a = static_cast<float>(i % 120) * 0.0523599f;  // a full circle in 2 s
    world.devices.touchMove(1, {1000 + 40 * std::cos(a), 600 + 40 * std::sin(a)});
    world.devices.touchMove(5, {360 + 150 * std::cos(a), 360 + 150 * std::sin(a)});
    world.frame();
    // The interaction ray: read the set, flip Notify, write it back.
    CanvasCtrl& ctrl = *InputInject::Ctrl();
    Op s = ctrl.CurState();
    ctrl.CurState((i / 30) % 2 ? (s | Op::Notify) : (s & ~Op::Notify));
    ++i;
  }
};

void OverlayFrame(benchmark::State& state) {
  Busy busy;
  for (auto _ : state) busy.frame();
  InputCtrl::PlayerActions p = InputInject::InputCtrl()->Player();
  state.counters["move_x"] = p.Move().ReadValue<glm::vec2>().x;
  state.counters["f_held"] = p.F().IsPressed();
}
BENCHMARK(OverlayFrame);

void CurStateReadWrite(benchmark::State& state) {
  Busy busy;
  CanvasCtrl& ctrl = *InputInject::Ctrl();
  long long i = 0;
  for (auto _ : state) {
    Op s = ctrl.CurState();
    ctrl.CurState(++i % 2 ? (s | Op::Notify) : (s & ~Op::Notify));
  }
}
BENCHMARK(CurStateReadWrite);

}  // namespace
