// The frame loop's own cost: a scene of 300 scene objects, each with one trivial per-frame
// behaviour, stepped at a fixed rate; and the cost of bringing such a scene to its first frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "engine/core/engine.h"
#include "engine/data/scene_files.h"

namespace {

class Spinner : public engine::Behaviour {
 public:
  float angle = 0;

 protected:
  void onFrame() override { angle += 1.0f; }
};

const bool registered = [] {
  engine::reflect::Class<Spinner>("BenchSpinner").base<engine::Behaviour>().field("angle", &Spinner::angle);
  return true;
}();

class CodeScene : public engine::SceneSource {
 public:
  int objects = 300;
  bool buildScene(engine::Engine&, const std::string&, engine::Scene& into, std::string&) override {
    for (int i = 0; i < objects; ++i) {
      auto& o = into.createObject("Object" + std::to_string(i));
      o.addComponent<Spinner>();
    }
    return true;
  }
  engine::SceneObject* buildTemplate(engine::Engine&, const std::string&, engine::Scene&, std::string&) override {
    return nullptr;
  }
};

void FrameOf300Objects(benchmark::State& state) {
  engine::log::setConsole(false);
  CodeScene source;
  engine::Engine e;
  e.setSceneSource(&source);
  e.start("bench");
  e.step(1.0 / 60);
  for (auto _ : state) e.step(1.0 / 60);
  state.counters["objects"] = source.objects;
}
BENCHMARK(FrameOf300Objects);

void StartToFirstFrame(benchmark::State& state) {
  engine::log::setConsole(false);
  CodeScene source;
  for (auto _ : state) {
    engine::Engine e;
    e.setSceneSource(&source);
    e.start("bench");
    e.step(1.0 / 60);
    benchmark::DoNotOptimize(e.activeScene());
  }
}
BENCHMARK(StartToFirstFrame)->Unit(benchmark::kMillisecond);

// The same scene as a file in a resource folder: read, parsed, built, brought to life and stepped
// through its first frame, as the game starts.
std::string writeSceneFolder() {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / "lamplight-core-bench";
  fs::create_directories(root / "scenes");
  std::ofstream out(root / "scenes" / "bench.json", std::ios::trunc);
  out << "{\"objects\": [";
  for (int i = 0; i < 300; ++i) {
    out << (i ? "," : "") << "{\"name\": \"Object" << i << "\", \"position\": [" << i << ", 0, 0],"
        << " \"components\": [{\"type\": \"BenchSpinner\", \"fields\": {\"angle\": " << i << "}}]}";
  }
  out << "]}";
  return root.string();
}

void StartFromFileToFirstFrame(benchmark::State& state) {
  engine::log::setConsole(false);
  const std::string folder = writeSceneFolder();
  for (auto _ : state) {
    engine::Engine e({folder, "", 0});
    engine::data::SceneFiles files;
    e.setSceneSource(&files);
    e.start("bench");
    e.step(1.0 / 60);
    if (!e.activeScene() || e.activeScene()->objects().size() != 300) state.SkipWithError("scene did not load");
  }
}
BENCHMARK(StartFromFileToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
