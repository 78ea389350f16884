// The windowed platform driver: a window with its event pump and renderer, real time, vsync
// where the platform gives it (else frames are paced by the clock), and F3 for the developer's
// frame-time readout. Frames longer than a tenth of a second count as a tenth, so a stall (a
// dragged window, a breakpoint) does not throw the game forward.
#pragma once

#include <memory>
#include <string>

namespace engine {
class Engine;
namespace input {
class Devices;
}
}  // namespace engine

namespace engine::platform {

class Window;

struct WindowRunOptions {
  double maxFps = 60;    // the pace without vsync
  long long frames = 0;  // stop after this many frames; 0: no limit
  double seconds = 0;    // stop after this much unscaled time; 0: no limit
};

class WindowDriver {
 public:
  // Feeds `devices` (the engine's, from input::attach) from the window; drawing runs at the
  // engine's draw step. Destroy it before the engine.
  WindowDriver(Engine& engine, input::Devices& devices, Window& window, WindowRunOptions options = {});
  ~WindowDriver();
  WindowDriver(const WindowDriver&) = delete;
  WindowDriver& operator=(const WindowDriver&) = delete;

  // Runs the start-up hooks, asks for the first scene, and runs frames until the game quits,
  // the window is closed or a limit is reached. Returns 0, or 3 when the first scene cannot be
  // loaded (as the headless driver does).
  int run(const std::string& firstScene);

 private:
  struct State;
  std::unique_ptr<State> s_;
};

}  // namespace engine::platform
