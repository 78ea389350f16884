// Frame time of the showcase room drawn offscreen at 1280 × 720 (software GL here: compare runs
// with each other). Also counts heap allocations per drawn frame, which should be none once the
// renderer's lists have grown.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/scene_files.h"
#include "engine/platform/window.h"
#include "engine/render/renderer.h"
#include "engine/visual/camera.h"

// Heap allocations so far (alloc_count.cpp replaces the global allocation functions).
long long allocationsSoFar();

namespace {

struct Showcase {
  engine::data::SceneFiles scenes;
  std::unique_ptr<engine::platform::Window> window;
  std::unique_ptr<engine::render::Renderer> renderer;
  std::unique_ptr<engine::Engine> game;
  std::string error;

  explicit Showcase(bool lowResolution, bool postProcessing) {
    engine::log::setConsole(false);
    engine::platform::WindowOptions o;
    o.offscreen = true;
    o.width = 1280;
    o.height = 720;
    o.vsync = false;
    window = engine::platform::Window::open(o, error);
    if (!window) return;
    renderer = std::make_unique<engine::render::Renderer>(&engine::platform::Window::glFunction, window->flavour());
    engine::EngineOptions eo;
    eo.resources = std::string(LAMPLIGHT_FIXTURES) + "/render";
    game = std::make_unique<engine::Engine>(eo);
    game->setSceneSource(&scenes);
    game->screen() = {1280, 720};
    game->start("showcase");
    game->step(1.0 / 60);
    if (!game->activeScene()) {
      error = game->lastLoadError();
      return;
    }
    if (!postProcessing) game->settings().setInt("pp", 0);
    if (lowResolution) {
      engine::Camera::main(*game)->renderTarget = "burik";
      if (auto* raw = game->activeScene()->find("Canvas/LowRes")) raw->setActive(true);
    }
  }
  ~Showcase() {
    game.reset();
    renderer.reset();
    window.reset();
  }
};

void frame(benchmark::State& state, bool lowResolution, bool postProcessing = true) {
  Showcase s(lowResolution, postProcessing);
  if (!s.renderer || !s.game || !s.game->activeScene()) {
    state.SkipWithError(("no showcase: " + s.error).c_str());
    return;
  }
  // Warm up: meshes, textures, the font atlas and the lists reach their size.
  for (int i = 0; i < 3; ++i) s.renderer->draw(*s.game, 1280, 720);
  s.renderer->gl().finish();
  long long drawn = 0, allocated = 0;
  for (auto _ : state) {
    const long long before = allocationsSoFar();
    s.renderer->draw(*s.game, 1280, 720);
    allocated += allocationsSoFar() - before;
    // Wait for the GL to finish, so the time is the frame's and not only its submission.
    s.renderer->gl().finish();
    ++drawn;
  }
  state.counters["allocs/frame"] = static_cast<double>(allocated) / static_cast<double>(drawn ? drawn : 1);
  state.counters["draw calls"] = s.renderer->stats().drawCalls;
}

void BM_ShowcaseFrame(benchmark::State& state) { frame(state, false); }
void BM_ShowcaseFrameLowResolution(benchmark::State& state) { frame(state, true); }
void BM_ShowcaseFrameWithoutPostProcessing(benchmark::State& state) { frame(state, false, false); }

}  // namespace

BENCHMARK(BM_ShowcaseFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ShowcaseFrameLowResolution)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ShowcaseFrameWithoutPostProcessing)->Unit(benchmark::kMillisecond)->MinTime(2.0);
