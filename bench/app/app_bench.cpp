// The frame of the game's engine with nothing to do: the services the executable attaches when
// headless (input devices and actions, user interface, physics, navigation, animation, silent
// sound) and an empty scene. What an idle frame costs before any game code runs.
// And the run of the executable without its process (below).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "app/launch.h"
#include "app/services.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace {

struct EmptySource : engine::SceneSource {
  bool buildScene(engine::Engine&, const std::string&, engine::Scene&, std::string&) override {
    return true;
  }
  engine::SceneObject* buildTemplate(engine::Engine&, const std::string&, engine::Scene&,
                                     std::string&) override {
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

// The whole run the executable makes for `--headless --frames 1 --scene NAME`, inside this
// process: the settings store, the translation table, the services, the scene read from its
// file and built, its first frame, and the tear-down. A resource folder holds the game's own
// resources (linked) and two more scenes: an empty one and 300 boxes, each with a mesh renderer
// and a box collider. What start-up costs once the process and its libraries are loaded.
namespace fs = std::filesystem;

const fs::path& benchResources() {
  static const fs::path root = [] {
    const fs::path dir = fs::temp_directory_path() / "lamplight-launch-bench";
    fs::remove_all(dir);
    fs::create_directories(dir / "assets" / "scenes");
    for (const auto& entry : fs::directory_iterator(LAMPLIGHT_ASSETS_DIR)) {
      if (entry.path().filename() == "scenes") continue;
      fs::create_directory_symlink(entry.path(), dir / "assets" / entry.path().filename());
    }
    for (const auto& entry : fs::directory_iterator(fs::path(LAMPLIGHT_ASSETS_DIR) / "scenes"))
      fs::create_symlink(entry.path(), dir / "assets" / "scenes" / entry.path().filename());
    std::ofstream(dir / "assets" / "scenes" / "bench_empty.json") << "{\"objects\": []}\n";
    std::ofstream out(dir / "assets" / "scenes" / "bench_300.json");
    out << "{\"objects\": [";
    for (int i = 0; i < 300; ++i) {
      out << (i ? "," : "") << "{\"name\": \"Box" << i << "\", \"position\": [" << i % 20
          << ", 0.5, " << i / 20 << "], \"components\": ["
          << "{\"type\": \"MeshRenderer\", \"fields\": {\"mesh\": \"box\"}},"
          << "{\"type\": \"BoxCollider\", \"fields\": {\"size\": [0.8, 1, 0.8]}}]}";
    }
    out << "]}\n";
    return dir;
  }();
  return root;
}

void LaunchToFirstFrame(benchmark::State& state, const char* scene) {
  engine::log::setConsole(false);
  lamplight::LaunchOptions options;
  options.headless = true;
  options.frames = 1;
  options.scene = scene;
  options.resources = (benchResources() / "assets").string();
  options.settings = (benchResources() / "settings.json").string();
  for (auto _ : state)
    if (lamplight::launch(options) != 0) state.SkipWithError("the run failed");
}
BENCHMARK_CAPTURE(LaunchToFirstFrame, empty, "bench_empty")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LaunchToFirstFrame, objects300, "bench_300")->Unit(benchmark::kMillisecond);

}  // namespace
