/*
 * Gathers one frame's mouse and touch state into pointer samples and hands them to the current
 * event system in a single call. attach registers feed to run at the actions stage. Mouse samples
 * come before the touches, and their order matters where one pointer has two in a frame.
 */
#include "engine/ui/ui.h"

#include <vector>

#include "engine/core/engine.h"
#include "engine/input/devices.h"
#include "engine/ui/event_system.h"
#include "engine/ui/pointer.h"

namespace engine::ui {

namespace {

PointerPhase phaseOf(input::TouchPhase phase) {
  switch (phase) {
    case input::TouchPhase::Began: return PointerPhase::Down;
    case input::TouchPhase::Moved: return PointerPhase::Moved;
    case input::TouchPhase::Stationary: return PointerPhase::Stationary;
    case input::TouchPhase::Ended: return PointerPhase::Up;
    case input::TouchPhase::Cancelled: return PointerPhase::Cancelled;
  }
  // Reached for a value outside the named phases.
  return PointerPhase::Stationary;
}

void feed(Engine& engine) {
  input::Devices* devices = engine.service<input::Devices>();
  if (!devices) return;
  EventSystem* es = EventSystem::current(engine);
  if (!es) return;
  // Kept between frames to reuse its memory, hence the clear.
  thread_local std::vector<PointerSample> samples;
  samples.clear();
  const input::Mouse& mouse = devices->mouse();
  const input::ButtonState& left = mouse.button(input::MouseButton::Left);
  const int id = PointerEvent::mousePointer;
  glm::vec2 at = mouse.position();
  // Both edges in one frame: held tells which came last.
  if (left.wentDown && left.wentUp) {
    // Still held means a release followed by a new press; otherwise it was a quick click.
    if (left.held) {
      samples.push_back({id, PointerPhase::Up, at});
      samples.push_back({id, PointerPhase::Down, at});
    } else {
      samples.push_back({id, PointerPhase::Down, at});
      samples.push_back({id, PointerPhase::Up, at});
    }
  } else if (left.wentDown) {
    samples.push_back({id, PointerPhase::Down, at});
  } else if (left.wentUp) {
    samples.push_back({id, PointerPhase::Up, at});
  } else if (left.held) {
    // Sent while the button is held, even if the mouse stayed still; with no button activity the
    // mouse sends nothing.
    samples.push_back({id, PointerPhase::Moved, at});
  }
  for (const input::Touch& t : devices->touches()) samples.push_back({t.id, phaseOf(t.phase), t.position});
  es->process(samples);
}

}  // namespace

int attach(Engine& engine) { return engine.addSystem(Stage::Actions, feed); }

}  // namespace engine::ui
