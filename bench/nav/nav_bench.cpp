// The navigation mesh of a 20 x 15 m house of about 300 boxes (floor, outer and inner walls
// with doorways, furniture, a few obstacles): building it, loading it from its cache, planning
// a path across it, and one step of one agent walking it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/nav/nav.h"

namespace {

namespace fs = std::filesystem;

void box(engine::Scene& s, int& count, glm::vec3 at, glm::vec3 size, bool obstacle = false) {
  auto& o = s.createObject("Box" + std::to_string(count++));
  o.transform().localPosition(at);
  if (obstacle)
    o.addComponent<engine::nav::NavObstacle>()->size = size;
  else
    o.addComponent<engine::nav::NavSurface>()->size = size;
}

// Five by three rooms of 4 x 5 m; every inner wall has a 1.4 m doorway in its middle; each
// room has furniture in its corners (17 boxes: a table on four legs, a bed with a headboard, a
// shelf, four chairs of seat and back, and a rug that agents keep off).
int house(engine::Scene& s) {
  int n = 0;
  box(s, n, {0, -0.1f, 0}, {20, 0.2f, 15});
  const float h = 2.6f, t = 0.15f;
  box(s, n, {0, h / 2, -7.5f}, {20, h, t});
  box(s, n, {0, h / 2, 7.5f}, {20, h, t});
  box(s, n, {-10, h / 2, 0}, {t, h, 15});
  box(s, n, {10, h / 2, 0}, {t, h, 15});
  for (int i = 1; i < 5; ++i) {  // walls across x
    const float x = -10 + 4.0f * i;
    for (int j = 0; j < 3; ++j) {
      const float z0 = -7.5f + 5.0f * j;
      box(s, n, {x, h / 2, z0 + 0.9f}, {t, h, 1.8f});
      box(s, n, {x, h / 2, z0 + 4.1f}, {t, h, 1.8f});
    }
  }
  for (int j = 1; j < 3; ++j) {  // walls across z
    const float z = -7.5f + 5.0f * j;
    for (int i = 0; i < 5; ++i) {
      const float x0 = -10 + 4.0f * i;
      box(s, n, {x0 + 0.65f, h / 2, z}, {1.3f, h, t});
      box(s, n, {x0 + 3.35f, h / 2, z}, {1.3f, h, t});
    }
  }
  auto chair = [&](glm::vec3 at) {
    box(s, n, at + glm::vec3(0, 0.225f, 0), {0.4f, 0.45f, 0.4f});
    box(s, n, at + glm::vec3(0, 0.7f, 0.18f), {0.4f, 0.5f, 0.05f});
  };
  for (int i = 0; i < 5; ++i) {
    for (int j = 0; j < 3; ++j) {
      const glm::vec3 c(-8 + 4.0f * i, 0, -5 + 5.0f * j);
      box(s, n, c + glm::vec3(-1.4f, 0.75f, -1.9f), {1.0f, 0.05f, 0.7f});
      for (int k = 0; k < 4; ++k)
        box(s, n,
            c + glm::vec3(-1.4f + ((k & 1) ? 0.45f : -0.45f), 0.37f,
                          -1.9f + ((k & 2) ? 0.3f : -0.3f)),
            {0.06f, 0.74f, 0.06f});
      box(s, n, c + glm::vec3(1.45f, 0.25f, -1.8f), {0.9f, 0.5f, 1.4f});
      box(s, n, c + glm::vec3(1.45f, 0.6f, -2.45f), {0.9f, 0.6f, 0.08f});
      box(s, n, c + glm::vec3(-1.5f, 1.0f, 2.25f), {0.9f, 2.0f, 0.4f});
      chair(c + glm::vec3(-0.8f, 0, -1.1f));
      chair(c + glm::vec3(-1.6f, 0, 1.2f));
      chair(c + glm::vec3(1.6f, 0, 2.1f));
      chair(c + glm::vec3(1.6f, 0, 1.3f));
      box(s, n, c + glm::vec3(0.6f, 0.02f, -2.1f), {0.3f, 0.04f, 0.3f}, true);
    }
  }
  // Low steps along the south wall.
  for (int k = 0; k < 10; ++k) box(s, n, {-9.0f + 1.9f * k, 0.1f, 7.0f}, {0.5f, 0.2f, 0.5f});
  return n;
}

class HouseScene : public engine::SceneSource {
 public:
  int boxes = 0;
  bool buildScene(engine::Engine&, const std::string&, engine::Scene& into, std::string&) override {
    boxes = house(into);
    return true;
  }
  engine::SceneObject* buildTemplate(engine::Engine&, const std::string&, engine::Scene&,
                                     std::string&) override {
    return nullptr;
  }
};

struct House {
  HouseScene source;
  engine::Engine engine;
  engine::nav::NavService& nav;
  explicit House(engine::EngineOptions o = {}, bool cache = false)
      : engine(std::move(o)), nav((engine::log::setConsole(false), engine::nav::attach(engine))) {
    nav.useCache(cache);
    engine.setSceneSource(&source);
    engine.loadScene("house");
    engine.step(1.0 / 60);
  }
};

void BuildHouseMesh(benchmark::State& state) {
  House h;
  if (!h.nav.hasMesh()) state.SkipWithError("no mesh");
  for (auto _ : state) {
    h.nav.rebuild();
    benchmark::DoNotOptimize(h.nav.hasMesh());
  }
  state.counters["boxes"] = h.source.boxes;
  state.counters["polygons"] = h.nav.polygonCount();
}
BENCHMARK(BuildHouseMesh)->Unit(benchmark::kMillisecond);

void LoadHouseCache(benchmark::State& state) {
  fs::path root = fs::temp_directory_path() / ("lamplight-nav-bench-" + std::to_string(::getpid()));
  fs::remove_all(root);
  {
    engine::EngineOptions o;
    o.resources = root.string();
    House h(o, true);
    h.nav.rebuild();
    if (h.nav.source() != engine::nav::MeshSource::Cache)
      state.SkipWithError("the cache did not load");
    for (auto _ : state) {
      h.nav.rebuild();
      benchmark::DoNotOptimize(h.nav.hasMesh());
    }
    state.counters["bytes"] =
        static_cast<double>(fs::file_size(root / engine::nav::NavService::cacheFile("house")));
  }
  fs::remove_all(root);
}
BENCHMARK(LoadHouseCache)->Unit(benchmark::kMicrosecond);

void PlanPathAcrossHouse(benchmark::State& state) {
  House h;
  auto& o = h.engine.activeScene()->createObject("Agent");
  o.transform().position({-9.0f, 0.0f, -5.0f});
  auto* agent = o.addComponent<engine::nav::NavAgent>();
  bool ok = true;
  for (auto _ : state) ok = agent->SetDestination({8.0f, 0.0f, 5.5f}) && ok;
  if (!ok) state.SkipWithError("no path");
  state.counters["metres"] = agent->remainingDistance();
}
BENCHMARK(PlanPathAcrossHouse)->Unit(benchmark::kMicrosecond);

// One simulation step of one agent walking across the house (sent back when it arrives).
void AgentStep(benchmark::State& state) {
  House h;
  auto& o = h.engine.activeScene()->createObject("Agent");
  o.transform().position({-9.0f, 0.0f, -5.0f});
  auto* agent = o.addComponent<engine::nav::NavAgent>();
  const glm::vec3 ends[2] = {{8.0f, 0.0f, 5.5f}, {-9.0f, 0.0f, -5.0f}};
  int leg = 0;
  if (!agent->SetDestination(ends[0])) state.SkipWithError("no path");
  for (auto _ : state) {
    h.nav.step();
    if (agent->remainingDistance() < 0.01f) {
      state.PauseTiming();
      leg ^= 1;
      agent->SetDestination(ends[leg]);
      state.ResumeTiming();
    }
  }
}
BENCHMARK(AgentStep)->Unit(benchmark::kMicrosecond);

}  // namespace
