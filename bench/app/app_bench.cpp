// The frame of the game's engine with nothing to do: the services the executable attaches when
// headless (input devices and actions, user interface, physics, navigation, animation, silent
// sound) and an empty scene. What an idle frame costs before any game code runs.
#include <benchmark/benchmark.h>

#include "app/services.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace {

struct EmptySource : engine::SceneSource {
  bool buildScene(engine::Engine&, const std::string&, engine::Scene&, std::string&) override { return true; }
  engine::SceneObject* buildTemplate(engine::Engine&, const std::string&, engine::Scene&, std::string&) override {
    return nullptr;
  }
};

void EmptyFrame(benchmark::State& state) {
  engine::log::setConsole(false);
  EmptySource source;
  engine::Engine e;
  e.setSceneSource(&source);
  lamplight::attachServices(e, {1920, 1080}, /*headless=*/true);
  e.start("empty");
  e.step(1.0 / 60);
  for (auto _ : state) e.step(1.0 / 60);
  if (!e.activeScene()) state.SkipWithError("the empty scene did not load");
}
BENCHMARK(EmptyFrame);

}  // namespace
