// A story frame: one scene (tests/fixtures/story_bench, "cerita") with every story component
// live and each in the state in which it works every frame: the chaser running after a target
// that circles the room over the navigation mesh, the jump-scare's sight ray, the interaction
// ray over fourteen interactables, the player standing in a chair zone and an eating zone, the
// capture trigger armed, the hunt's counters, the phone in hand, the prompts, the hand axe, the
// lamp, plus the player's own look, movement and flashlight and the fade's eye-opening mode.
//
// StoryFrame times the whole frame (input, physics, game, navigation, animation, silent sound;
// headless, so no drawing). StoryGameWork times the game's share of it: from the end of the
// physics step to the start of the simulation step, that is the per-frame work of every
// component, the timed sequences, the delayed calls and the after-frame work, including the ray
// casts and path queries the game asks for. The goal is under 30 µs of game work per frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include "engine/anim/anim_system.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/data/scene_files.h"
#include "engine/input/action_system.h"
#include "engine/input/devices.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_service.h"
#include "engine/physics/physics.h"
#include "engine/ui/ui.h"
#include "game/story/npcgerak.h"

namespace {

using Clock = std::chrono::steady_clock;

// Scenes from the bench fixture, the overlay template from the game's assets.
class StorySource : public engine::SceneSource {
 public:
  engine::data::SceneFiles scenes{engine::Resources(LAMPLIGHT_FIXTURES "/story_bench")};
  engine::data::SceneFiles templates{engine::Resources(LAMPLIGHT_SOURCE_DIR "/assets")};
  bool buildScene(engine::Engine& e, const std::string& name, engine::Scene& into,
                  std::string& error) override {
    return scenes.buildScene(e, name, into, error);
  }
  engine::SceneObject* buildTemplate(engine::Engine& e, const std::string& name,
                                     engine::Scene& into, std::string& error) override {
    return templates.buildTemplate(e, name, into, error);
  }
};

struct Story {
  static constexpr double step = 1.0 / 60.0;
  StorySource source;
  engine::Engine engine{engine::EngineOptions{LAMPLIGHT_FIXTURES "/story_bench", "", 0}};
  engine::input::Devices& devices;
  Clock::time_point gameStart;
  double gameSeconds = 0;  // game work since the last reset
  engine::Transform* target = nullptr;
  double angle = 0;

  Story() : devices(engine::input::attach(engine)) {
    engine::log::setConsole(false);
    engine.setSceneSource(&source);
    engine::ui::attach(engine);
    engine::physics::attach(engine);
    // Registered after physics and before the services of the simulation step: these two
    // bracket the game's share of the frame.
    engine.addSystem(engine::Stage::Triggers,
                     [this](engine::Engine&) { gameStart = Clock::now(); });
    engine.addSystem(engine::Stage::Simulation, [this](engine::Engine&) {
      gameSeconds += std::chrono::duration<double>(Clock::now() - gameStart).count();
    });
    engine::nav::attach(engine).useCache(false);
    engine::anim::attach(engine);
    engine::audio::attach(engine, true);
    engine.start("cerita");
    engine.step(step);  // the load
    if (!engine.activeScene()) return;
    target = &engine.activeScene()->find("Sasaran")->transform();
    for (int i = 0; i < 120; ++i) frame();  // first frames, the chase under way
  }

  // One frame, the chase target a little further round its circle (about 4.7 m/s, faster than
  // the chaser, so the chase never ends).
  void frame() {
    angle += 0.013;
    target->position({6 * std::sin(angle), 0, 6 * std::cos(angle)});
    engine.step(step);
  }
  // The scene is there and the chase is on: the chaser has a path and is under way.
  bool healthy() const {
    if (!target) return false;
    engine::SceneObject* trok = engine.activeScene()->find("Trok");
    auto* chaser = trok->getComponent<npcgerak>();
    auto* agent = trok->getComponent<engine::nav::NavAgent>();
    return chaser && chaser->ngejar && agent->hasPath() && glm::length(agent->velocity()) > 1;
  }
};

void StoryFrame(benchmark::State& state) {
  Story s;
  if (!s.healthy()) {
    state.SkipWithError("the story scene did not load or the chase is not on");
    return;
  }
  for (auto _ : state) s.frame();
  if (!s.healthy()) state.SkipWithError("the chase ended during the run");
}
BENCHMARK(StoryFrame)->Unit(benchmark::kMicrosecond);

void StoryGameWork(benchmark::State& state) {
  Story s;
  if (!s.healthy()) {
    state.SkipWithError("the story scene did not load or the chase is not on");
    return;
  }
  for (auto _ : state) {
    s.gameSeconds = 0;
    s.frame();
    state.SetIterationTime(s.gameSeconds);
  }
  if (!s.healthy()) state.SkipWithError("the chase ended during the run");
  state.counters["goal_us"] = 30;
  state.counters["behaviours"] = static_cast<double>(s.engine.findAll<engine::Behaviour>().size());
  state.counters["colliders"] = engine::physics::world(s.engine).colliderCount();
}
BENCHMARK(StoryGameWork)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
