/*
 * Runs the engine at a fixed time step until a limit is reached or the game quits, optionally
 * feeding it a script of input. run starts the scene and steps the frames; the hook on the
 * devices' beforeUpdate lets the script runner act for the current frame. Call play before run, as
 * run does not return until the end.
 */
#include "engine/platform/headless_driver.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/action_system.h"
#include "engine/input/devices.h"

namespace engine::platform {
namespace {

std::string seconds(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", s);
  return text;
}

}  // namespace

HeadlessDriver::HeadlessDriver(Engine& engine, RunLimits limits)
    : engine_(engine), devices_(input::attach(engine)), limits_(limits) {
  devices_.beforeUpdate.add(
      [this] {
        // The runner is looked up on every call, so the hook does nothing until play has set one.
        if (runner_) runner_->runFrame(frameStart(engine_.time().frame));
      },
      &lifetime_);
}

HeadlessDriver::~HeadlessDriver() = default;

void HeadlessDriver::play(InputScript script) {
  runner_ = std::make_unique<ScriptRunner>(std::move(script), engine_, devices_);
}

// A limit of zero or less is off. With 3 frames allowed, frame 4 is refused. The 1e-9 absorbs
// rounding when a frame starts right at the time limit.
bool HeadlessDriver::limitReached(long long nextFrame) const {
  if (limits_.frames > 0 && nextFrame > limits_.frames) return true;
  // A frame that would start at or after the time limit is not run.
  return limits_.seconds > 0 && frameStart(nextFrame) >= limits_.seconds - 1e-9;
}

int HeadlessDriver::run(const std::string& firstScene) {
  engine_.start(firstScene);
  const double step = 1.0 / limits_.fps;
  const char* reason = "the game quit";
  for (long long frame = 1;; ++frame) {
    if (limitReached(frame)) {
      reason = limits_.frames > 0 && frame > limits_.frames ? "the frame limit" : "the time limit";
      break;
    }
    if (frame == 1) {
      // The first scene and the templates its start needs (the control overlay) must load.
      const int failedBefore = engine_.failedInstantiations();
      engine_.step(step);
      framesRun_ = 1;
      // Only failures during the first step count here; later ones do not end the run.
      if (!engine_.activeScene() || engine_.failedInstantiations() > failedBefore) return exitCannotLoad;
    } else {
      engine_.step(step);
      framesRun_ = frame;
    }
    if (engine_.quitting()) break;
  }
  log::info("headless run ended after " + std::to_string(framesRun_) + " frames (" +
            seconds(static_cast<double>(framesRun_) / limits_.fps) + " s): " + reason);
  // Commands left over bring a warning, but the run still returns exitOk.
  if (runner_ && runner_->remaining() > 0) {
    const ScriptCommand& c = *runner_->nextCommand();
    log::warning(std::to_string(runner_->remaining()) +
                 " command(s) of the input script did not run: the run ended before " +
                 runner_->where(c) + " (at " + seconds(c.at) + " s)");
  }
  return exitOk;
}

}  // namespace engine::platform
