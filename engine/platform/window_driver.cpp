/*
 * Drives the game in real time from a window. The constructor registers a system at the engine's
 * draw stage that fills in the readout and draws; the loop in run() then polls input, measures the
 * time since the last turn, steps the engine by it and presents the picture. The draw system and
 * the loop share one State, which holds the renderer, the event pump and the smoothed timings.
 */
#include "engine/platform/window_driver.h"


#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/devices.h"
#include "engine/platform/event_pump.h"
#include "engine/platform/headless_driver.h"
#include "engine/platform/window.h"
#include "engine/render/renderer.h"

namespace engine::platform {

struct WindowDriver::State {
  Engine& engine;
  input::Devices& devices;
  Window& window;
  WindowRunOptions options;
  render::Renderer renderer;
  EventPump pump;
  int drawSystem = 0;
  double drawMs = 0;     // smoothed
  double frameMs = 0;    // smoothed
  char readout[160] = {0};

  State(Engine& e, input::Devices& d, Window& w, WindowRunOptions o)
      : engine(e), devices(d), window(w), options(o), renderer(&Window::glFunction, w.flavour()), pump(w, d, e) {}
};

WindowDriver::WindowDriver(Engine& engine, input::Devices& devices, Window& window, WindowRunOptions options)
    : s_(std::make_unique<State>(engine, devices, window, options)) {
  State* s = s_.get();
  // The system keeps a plain pointer to the State. It stays good because the State has its own
  // heap allocation and the destructor removes the system before freeing it.
  s->drawSystem = engine.addSystem(Stage::Draw, [s](Engine& e) {
    const auto t0 = std::chrono::steady_clock::now();
    if (s->pump.frameTimeShown()) {
      const render::FrameStats& st = s->renderer.stats();
      std::snprintf(s->readout, sizeof s->readout, "%.1f ms  %.0f fps  draw %.1f ms  %d calls  %s",
                    s->frameMs, s->frameMs > 0 ? 1000 / s->frameMs : 0.0, s->drawMs, st.drawCalls,
                    s->window.vsync() ? "vsync" : "paced");
      s->renderer.overlay(s->readout);
    } else {
      s->renderer.overlay("");
    }
    s->renderer.draw(e, s->window.width(), s->window.height());
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    // The first sample is taken whole, later ones by a tenth: from 10 ms, a 20 ms draw gives 11.
    s->drawMs = s->drawMs == 0 ? ms : s->drawMs * 0.9 + ms * 0.1;
  });
}

WindowDriver::~WindowDriver() { s_->engine.removeSystem(s_->drawSystem); }

int WindowDriver::run(const std::string& firstScene) {
  State& s = *s_;
  using Clock = std::chrono::steady_clock;
  s.engine.start(firstScene);
  auto last = Clock::now();
  double unscaled = 0;
  long long frames = 0;
  const auto pace = std::chrono::duration<double>(1.0 / std::max(1.0, s.options.maxFps));
  while (!s.engine.quitting()) {
    if (!s.pump.poll()) s.engine.quit();
    const auto now = Clock::now();
    double delta = std::chrono::duration<double>(now - last).count();
    last = now;
    // Nothing has been measured yet, so the first frame gets a nominal length, 1/60 s at 60 fps.
    if (frames == 0) delta = 1.0 / std::max(1.0, s.options.maxFps);
    delta = std::clamp(delta, 0.0, 0.1);
    // delta is in seconds, so delta * 100 is a tenth of its milliseconds: 0.02 s adds 2.
    s.frameMs = s.frameMs == 0 ? delta * 1000 : s.frameMs * 0.9 + delta * 100;
    // The first scene and the templates its start needs (the control overlay) must load.
    const int failedBefore = s.engine.failedInstantiations();
    s.engine.step(delta);
    ++frames;
    // This sums the clamped steps, so a two-second stall adds only 0.1 to the time limit.
    unscaled += delta;
    if (frames == 1 && (!s.engine.activeScene() || s.engine.failedInstantiations() > failedBefore))
      return exitCannotLoad;
    s.window.present();
    // The time already spent on polling excepted, the turn's work counts towards the pace: 5 ms
    // spent of 16.7 leaves a sleep of 11.7.
    if (!s.window.vsync()) {
      const auto spent = Clock::now() - now;
      if (spent < pace) std::this_thread::sleep_for(pace - spent);
    }
    if (s.options.frames > 0 && frames >= s.options.frames) break;
    if (s.options.seconds > 0 && unscaled >= s.options.seconds) break;
  }
  log::info("windowed run ended after " + std::to_string(frames) + " frames");
  return exitOk;
}

}  // namespace engine::platform
