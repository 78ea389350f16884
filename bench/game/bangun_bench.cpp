// The shipped scenes, headless, as the game runs them (the game's assets, every service the
// executable attaches but the window and the speakers).
//
// SceneLoad times a load of a scene: the request and the frame in which it completes (the house
// or the labyrinth, its props and figures, the player rigs and the screens built from their
// files, the navigation mesh read from its cache, the first frame's work), for "bangun", "kamar"
// and "labirin". The goal is under 50 ms.
//
// BangunChaseGameWork times the game's share of a frame of the hunt at its busiest: troktrok
// running after the player through the house over the navigation mesh, the three jump-scares'
// sight rays, the interaction ray, the hunt's counters, the flashlight, the hiding places and the
// capture trigger's volume, the heartbeat and the chase sound. The player walks a loop through the
// hallway and the living room faster than troktrok runs; troktrok cuts across and catches up now
// and then, so the capture itself is switched off (its volume stays) and the chase never ends. The
// share is bracketed as in story_bench.cpp: from the end of the physics step to the start of the
// simulation step. The goal is under 100 µs. BangunChaseFrame times the whole frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/anim/anim_system.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/data/scene_files.h"
#include "engine/input/action_system.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_service.h"
#include "engine/physics/physics.h"
#include "engine/ui/ui.h"
#include "game/player/senterr.h"
#include "game/story/laukmanager.h"
#include "game/story/npcgerak.h"
#include "game/story/troktriger.h"
#include "tools/route/resource_layers.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr double step = 1.0 / 60.0;

// The game's assets with copies of the scenes' navigation caches, so that a stale cache is
// rebuilt (and reported) here rather than written into the repository.
class Resources {
 public:
  Resources() {
    dir_ = fs::temp_directory_path() / ("lamplight-bangun-bench-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "cache");
    const fs::path assets = LAMPLIGHT_SOURCE_DIR "/assets";
    std::vector<lamplight::ResourceLayer> layers = {{assets, {}}};
    for (const auto& e : fs::directory_iterator(assets / "navmesh")) {
      fs::copy_file(e.path(), dir_ / "cache" / e.path().filename());
      layers.push_back({dir_ / "cache" / e.path().filename(), fs::path("navmesh") / e.path().filename()});
    }
    std::string error;
    ok_ = lamplight::layResources(dir_ / "res", layers, error);
  }
  ~Resources() { fs::remove_all(dir_); }
  bool ok() const { return ok_; }
  std::string root() const { return (dir_ / "res").string(); }

 private:
  fs::path dir_;
  bool ok_ = false;
};

struct Bangun {
  Resources resources;
  engine::data::SceneFiles files;
  engine::Engine engine;
  Clock::time_point gameStart;
  double gameSeconds = 0;  // game work since the last reset
  engine::Transform* player = nullptr;
  std::size_t next = 0;  // the loop's next corner

  // A loop through the house: out of the hallway's east doorway into the living room, round the
  // dining table and back up through the west doorway (metres, on the floor).
  const std::vector<glm::vec3> loop = {{8.5f, 0, -6.4f},  {8.5f, 0, -8.2f},  {6.0f, 0, -9.0f},
                                       {6.0f, 0, -12.5f}, {1.2f, 0, -12.5f}, {1.2f, 0, -8.4f},
                                       {2.0f, 0, -6.4f},  {5.0f, 0, -6.2f}};

  Bangun() : engine(engine::EngineOptions{resources.root(), "", 0}) {
    engine::log::setConsole(false);
    engine.setSceneSource(&files);
    // The services as the executable attaches them (app/services.cpp), with the two marks below
    // between physics and navigation.
    engine.screen().width = 1280;
    engine.screen().height = 720;
    engine::input::attach(engine, {1280, 720});
    engine::ui::attach(engine);
    engine::physics::attach(engine);
    // Registered after physics and before the services of the simulation step: these two
    // bracket the game's share of the frame.
    engine.addSystem(engine::Stage::Triggers,
                     [this](engine::Engine&) { gameStart = Clock::now(); });
    engine.addSystem(engine::Stage::Simulation, [this](engine::Engine&) {
      gameSeconds += std::chrono::duration<double>(Clock::now() - gameStart).count();
    });
    engine::nav::attach(engine);
    engine::anim::attach(engine);
    engine::audio::attach(engine, true);
  }
  ~Bangun() { engine.shutdown(); }

  engine::SceneObject* find(const std::string& path) const {
    return engine.activeScene() ? engine.activeScene()->find(path) : nullptr;
  }
  bool loaded(const std::string& scene = "bangun") const {
    return engine.activeScene() && engine.activeScene()->name() == scene;
  }
  bool fromCache() const {
    auto* nav = engine.service<engine::nav::NavService>();
    return nav && nav->source() == engine::nav::MeshSource::Cache;
  }

  // The hunt under way: the player up with the flashlight on, the first dish taken, troktrok
  // after the player. The capture trigger's volume stays, its reaction is switched off.
  bool startChase() {
    engine::SceneObject* lying = find("PlayerTidur");
    engine::SceneObject* body = find("Player");
    engine::SceneObject* trok = find("Trok");
    engine::SceneObject* hunt = find("Lauk");
    if (!lying || !body || !trok || !hunt) return false;
    lying->setActive(false);
    body->setActive(true);
    engine::SceneObject* light = find("Player/Senter");
    if (!light) return false;
    light->setActive(true);
    light->getComponent<senterr>()->senterin = true;
    engine::SceneObject* capture = find("Player/Tangkap");
    if (!capture || !capture->getComponent<troktriger>()) return false;
    capture->getComponent<troktriger>()->enabled(false);
    player = &body->transform();
    player->position(loop.back() + glm::vec3(0, 0.87f, 0));
    trok->transform().position({2.0f, 0, -7.75f});
    trok->setActive(true);
    auto* lauk = hunt->getComponent<laukmanager>();
    lauk->nyarilauk = true;
    lauk->laukcount = 1;
    for (int i = 0; i < 2; ++i) engine.step(step);
    if (engine::SceneObject* sound = find("Perburuan/DegDeg/Kejar")) sound->setActive(true);
    trok->getComponent<npcgerak>()->ngejar = true;
    for (int i = 0; i < 180; ++i) frame();  // the chase under way
    // What the first dish wakes: the scares, the heartbeat, the hiding places.
    engine::SceneObject* woken = find("Perburuan");
    engine::SceneObject* hideouts = find("ZonaAman");
    return woken && woken->activeInHierarchy() && hideouts && hideouts->activeInHierarchy();
  }

  // One frame, the player a little further along the loop (4 m/s, faster than troktrok).
  void frame() {
    glm::vec3 at = player->position();
    glm::vec3 to = loop[next] + glm::vec3(0, at.y, 0);
    glm::vec3 d = to - at;
    const float left = glm::length(d);
    const float stride = 4.0f * static_cast<float>(step);
    if (left <= stride) {
      player->position(to);
      next = (next + 1) % loop.size();
    } else {
      player->position(at + d * (stride / left));
    }
    engine.step(step);
  }

  // troktrok runs after the player: it has a path and is under way.
  bool chasing() const {
    engine::SceneObject* trok = find("Trok");
    if (!trok || !trok->activeInHierarchy()) return false;
    auto* chaser = trok->getComponent<npcgerak>();
    auto* agent = trok->getComponent<engine::nav::NavAgent>();
    return chaser && chaser->ngejar && agent && agent->hasPath() &&
           glm::length(agent->velocity()) > 1;
  }
};

// A load of one shipped scene (the house of "bangun" and "kamar", the labyrinth of "labirin").
void SceneLoad(benchmark::State& state, const char* scene) {
  Bangun b;
  if (!b.resources.ok()) {
    state.SkipWithError("the resource folder cannot be made");
    return;
  }
  b.engine.start(scene);
  b.engine.step(step);
  for (auto _ : state) {
    b.engine.loadScene(scene);
    b.engine.step(step);  // the load completes early in this frame
  }
  if (!b.loaded(scene)) {
    state.SkipWithError((std::string(scene) + " did not load: " + b.engine.lastLoadError()).c_str());
    return;
  }
  if (!b.fromCache())
    state.SkipWithError((std::string("the navigation mesh was built: the cache of ") + scene + " is stale").c_str());
  state.counters["goal_ms"] = 50;
  state.counters["objects"] = static_cast<double>(b.engine.activeScene()->objects().size());
}
BENCHMARK_CAPTURE(SceneLoad, bangun, "bangun")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SceneLoad, kamar, "kamar")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SceneLoad, labirin, "labirin")->Unit(benchmark::kMillisecond);

void BangunChaseFrame(benchmark::State& state) {
  Bangun b;
  b.engine.start("bangun");
  b.engine.step(step);
  if (!b.loaded() || !b.startChase() || !b.chasing()) {
    state.SkipWithError("bangun did not load or the chase is not on");
    return;
  }
  for (auto _ : state) b.frame();
  if (!b.chasing()) state.SkipWithError("the chase ended during the run");
}
BENCHMARK(BangunChaseFrame)->Unit(benchmark::kMicrosecond);

void BangunChaseGameWork(benchmark::State& state) {
  Bangun b;
  b.engine.start("bangun");
  b.engine.step(step);
  if (!b.loaded() || !b.startChase() || !b.chasing()) {
    state.SkipWithError("bangun did not load or the chase is not on");
    return;
  }
  for (auto _ : state) {
    b.gameSeconds = 0;
    b.frame();
    state.SetIterationTime(b.gameSeconds);
  }
  if (!b.chasing()) state.SkipWithError("the chase ended during the run");
  state.counters["goal_us"] = 100;
  state.counters["behaviours"] = static_cast<double>(b.engine.findAll<engine::Behaviour>().size());
  state.counters["colliders"] = engine::physics::world(b.engine).colliderCount();
}
BENCHMARK(BangunChaseGameWork)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
