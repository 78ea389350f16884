// The headless platform driver: no window and no sound device, a fixed frame step, and the input
// script as the only source of input.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/subscribers.h"
#include "engine/platform/input_script.h"
#include "engine/platform/script_runner.h"

namespace engine {
class Engine;
namespace input {
class Devices;
}
}  // namespace engine

namespace engine::platform {

struct RunLimits {
  double fps = 60;       // frames per second of the fixed step (positive)
  long long frames = 0;  // stop after this many frames; 0: no limit
  double seconds = 0;    // stop once this much unscaled time has passed; 0: no limit
};

// Exit statuses of a run, shared with the command line.
inline constexpr int exitOk = 0;
inline constexpr int exitBadInput = 2;    // a bad option or an unreadable script
inline constexpr int exitCannotLoad = 3;  // the first scene or a resource it needs is missing

class HeadlessDriver {
 public:
  // Drives the engine's input devices (input::attach makes them when it has none): the script's
  // commands that are due run at the start of each device update, so the frame sees them. The
  // driver may go before or after its engine; nothing of it stays behind in the engine.
  HeadlessDriver(Engine& engine, RunLimits limits);
  ~HeadlessDriver();
  HeadlessDriver(const HeadlessDriver&) = delete;
  HeadlessDriver& operator=(const HeadlessDriver&) = delete;

  // Plays `script` from the first frame on; call before run().
  void play(InputScript script);
  ScriptRunner* runner() { return runner_.get(); }

  // Runs the start-up hooks, asks for the first scene and steps frames until the game quits or a
  // limit is reached. Returns exitOk, or exitCannotLoad (after the first frame) when the first
  // scene, or a template that its loading needed, could not be loaded.
  int run(const std::string& firstScene);

  long long framesRun() const { return framesRun_; }

 private:
  double frameStart(long long frame) const { return static_cast<double>(frame - 1) / limits_.fps; }
  bool limitReached(long long nextFrame) const;

  Engine& engine_;
  input::Devices& devices_;
  RunLimits limits_;
  std::unique_ptr<ScriptRunner> runner_;
  long long framesRun_ = 0;
  Lifetime lifetime_;  // ends the script's subscription with the driver
};

}  // namespace engine::platform
