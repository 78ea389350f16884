// Plays an input script: each frame, before the devices update, the commands that are due.
//
// A command "at T" is due in the first frame whose start is at or after T seconds of unscaled
// time. The due commands of a frame run in file order; the releases of the previous frame's taps
// and clicks run before them. Device commands queue device events; `message` sends the by-name
// message at once; `native` delivers its text to the advertising SDK's receiver at once; `dump` writes the state as the previous frame left it; `quit` asks the engine
// to stop after this frame. Problems at run time (no such object, a file that cannot be written)
// are logged as errors and the script goes on.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/input_script.h"

namespace engine {
class Engine;
namespace input {
class Devices;
}
}  // namespace engine

namespace engine::platform {

class ScriptRunner {
 public:
  // Takes a picture of the screen into `path`; false with the reason in `error`.
  using Screenshot = std::function<bool(const std::string& path, std::string& error)>;

  ScriptRunner(InputScript script, Engine& engine, input::Devices& devices);

  // Drawing installs this once it exists; until then `screenshot` logs an error.
  void screenshot(Screenshot take) { screenshot_ = std::move(take); }

  // Runs what is due in the frame that starts at `frameStart` seconds of unscaled time.
  void runFrame(double frameStart);
  // Runs one command now, outside the script (the native host's lines); `where(c)` names it by
  // this runner's file name and the command's line.
  void runCommand(const ScriptCommand& c);

  // Commands not yet run (those due after the end of the run, once it has ended).
  std::size_t remaining() const { return script_.commands().size() - next_; }
  // The first command not yet run, or nullptr.
  const ScriptCommand* nextCommand() const;
  // "FILE:LINE" of a command, for messages.
  std::string where(const ScriptCommand& c) const;

 private:
  void run(const ScriptCommand& c, double frameStart);

  InputScript script_;
  Engine& engine_;
  input::Devices& devices_;
  Screenshot screenshot_;
  std::size_t next_ = 0;
  std::vector<const ScriptCommand*> due_;
  std::vector<const ScriptCommand*> releases_;  // taps and clicks to release next frame
  std::vector<const ScriptCommand*> releasing_;
};

}  // namespace engine::platform
