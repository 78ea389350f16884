// The animation step's cost: rigs of three keyed parts walking and idling on two layers, and
// cut-scenes with activation, clip and event tracks, stepped at a fixed rate.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "engine/anim/anim_system.h"
#include "engine/anim/animator.h"
#include "engine/anim/timeline.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

namespace {

// The component that the rig's field curve writes to and the timeline's markers call. tick is
// empty, so an event costs little beyond its delivery.
class Lamp : public engine::Behaviour {
 public:
  float intensity = 0;
  void tick() {}
};

// The JSON below refers to these strings, so a rename must be made in both places. The initializer
// runs during static initialization, before any benchmark builds a scene.
const bool registered = [] {
  engine::reflect::Class<Lamp>("BenchAnimLamp")
      .base<engine::Behaviour>()
      .field("intensity", &Lamp::intensity)
      .method("tick", &Lamp::tick);
  return true;
}();

// Paths start at the animated object and must match the children made in buildScene: Body,
// Body/Head, Body/Arm and Lamp. The second layer moves only Body/Arm, which the base layer leaves
// alone. A transition of 0.2 seconds takes about 12 steps at 1/60.
const char* rig = R"({"parameters": [{"name": "gerak", "type": "bool"}],
  "layers": [
    {"name": "Base", "states": [
      {"name": "idle", "loop": true, "clip": {"length": 2, "curves": [
        {"path": "Body", "property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 0.05, 0]}, {"time": 2, "value": [0, 0, 0]}]},
        {"path": "Body/Head", "property": "rotation", "keys": [{"time": 0, "value": [0, -5, 0]}, {"time": 2, "value": [0, 5, 0]}]}]}},
      {"name": "walk", "loop": true, "clip": {"length": 0.5, "curves": [
        {"path": "Body", "property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.25, "value": [0, -0.1, 0]}, {"time": 0.5, "value": [0, 0, 0]}]},
        {"path": "Body/Head", "property": "rotation", "keys": [{"time": 0, "value": [2, 0, 0]}, {"time": 0.5, "value": [-2, 0, 0]}]},
        {"path": "Lamp", "property": "field", "component": "BenchAnimLamp", "field": "intensity", "keys": [{"time": 0, "value": 1}, {"time": 0.5, "value": 2}]}]}}],
     "transitions": [
       {"from": "idle", "to": "walk", "duration": 0.2, "conditions": [{"parameter": "gerak", "mode": "if"}]},
       {"from": "walk", "to": "idle", "duration": 0.2, "conditions": [{"parameter": "gerak", "mode": "ifNot"}]}]},
    {"name": "Arms", "weight": 0.5, "states": [{"name": "sway", "loop": true, "clip": {"curves": [
      {"path": "Body/Arm", "property": "rotation", "keys": [{"time": 0, "value": [0, 0, -10]}, {"time": 1, "value": [0, 0, 10]}]}]}}]}
  ]})";

// One part that turns a full circle about Y every 4 seconds (Euler keys, as clips are authored).
const char* spinner = R"({"layers": [{"name": "Base", "states": [
  {"name": "spin", "loop": true, "clip": {"length": 4, "curves": [
    {"property": "rotation", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 4, "value": [0, 360, 0]}]}]}}]}]})";

// One pass lasts 4 seconds, or 240 steps at 1/60. Both markers, at 1 and 2, fall inside the
// activation from 0.5 to 3.
const char* scene = R"({"duration": 4, "tracks": [
  {"type": "activation", "object": "Shot", "clips": [{"start": 0.5, "end": 3}]},
  {"type": "animation", "object": "Shot", "clips": [{"start": 0, "end": 4, "loop": true, "clip": {"curves": [
    {"property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [1, 0, 0]}]}]}}]},
  {"type": "event", "object": "Shot", "markers": [{"time": 1, "operation": "tick"}, {"time": 2, "operation": "tick"}]}]})";

// Puts the definitions on disk for as long as the object lives, since animators and timelines ask
// for them by name. The file names must match those given to definition and asset. Each stream is
// a temporary that closes at the end of its statement, so the files are complete once the
// constructor returns.
struct Folder {
  std::filesystem::path root = std::filesystem::temp_directory_path() / "lamplight_anim_bench";
  Folder() {
    std::filesystem::create_directories(root / "animation");
    std::filesystem::create_directories(root / "timelines");
    std::ofstream(root / "animation/rig.json") << rig;
    std::ofstream(root / "animation/spinner.json") << spinner;
    std::ofstream(root / "timelines/scene.json") << scene;
  }
  ~Folder() { std::filesystem::remove_all(root); }
};

// The same turn written straight to the transform, for comparison.
class DirectSpin : public engine::Behaviour {
 public:
  float angle = 0;

 protected:
  void onFrame() override {
    // 90 degrees a second is a full circle in 4 seconds, as in the spinner clip; a step of 1/60
    // adds 1.5 degrees.
    angle += 90.0f * static_cast<float>(engine().time().delta);
    transform().localRotation(glm::angleAxis(glm::radians(angle), glm::vec3(0, 1, 0)));
  }
};

const bool directRegistered = [] {
  engine::reflect::Class<DirectSpin>("BenchDirectSpin").base<engine::Behaviour>();
  return true;
}();

// Builds the scene from four counts, whatever scene name is asked for. They have to be set before
// the engine starts, because buildScene reads them then.
class Source : public engine::SceneSource {
 public:
  int rigs = 0;
  int timelines = 0;
  int spinners = 0;
  int directSpinners = 0;
  bool buildScene(engine::Engine&, const std::string&, engine::Scene& into, std::string&) override {
    for (int i = 0; i < rigs; ++i) {
      auto& o = into.createObject("Rig" + std::to_string(i));
      // Body and its children carry the same names in every rig; parenting them under the rig's
      // own object keeps the paths apart.
      auto& body = into.createObject("Body", &o.transform());
      into.createObject("Head", &body.transform());
      into.createObject("Arm", &body.transform());
      into.createObject("Lamp", &o.transform()).addComponent<Lamp>();
      auto* a = o.addComponent<engine::anim::Animator>();
      a->definition("rig");
      // Odd rigs walk and even ones idle, so 100 rigs split into 50 and 50. The call follows
      // definition because the parameter is declared in that JSON.
      if (i % 2) a->SetBool("gerak", true);
    }
    for (int i = 0; i < spinners; ++i)
      into.createObject("Spinner" + std::to_string(i)).addComponent<engine::anim::Animator>()->definition("spinner");
    for (int i = 0; i < directSpinners; ++i)
      into.createObject("Direct" + std::to_string(i)).addComponent<DirectSpin>();
    for (int i = 0; i < timelines; ++i) {
      auto& o = into.createObject("Cut" + std::to_string(i));
      // Shot is the object each track names, and its Lamp supplies the tick operation for the
      // markers.
      into.createObject("Shot", &o.transform()).addComponent<Lamp>();
      auto* t = o.addComponent<engine::anim::Timeline>();
      // Without looping, a timeline would be over after 4 seconds, and later iterations would time
      // finished cut-scenes.
      t->wrapMode = engine::anim::Timeline::WrapMode::Loop;
      t->asset("scene");
    }
    return true;
  }
  engine::SceneObject* buildTemplate(engine::Engine&, const std::string&, engine::Scene&,
                                     std::string&) override {
    // Nothing in these scenes is made from a template.
    return nullptr;
  }
};

// Measures one engine step per iteration with only the animation service attached. The order of
// the locals matters: they are destroyed in reverse, so the engine goes first, then the source it
// points to, then the folder it reads from.
void run(benchmark::State& state, int rigs, int timelines, int spinners = 0, int directSpinners = 0) {
  engine::log::setConsole(false);
  Folder folder;
  Source source;
  source.rigs = rigs;
  source.timelines = timelines;
  source.spinners = spinners;
  source.directSpinners = directSpinners;
  engine::Engine e(engine::EngineOptions{folder.root.string(), "", 0});
  e.setSceneSource(&source);
  engine::anim::attach(e);
  e.start("bench");
  // The first step is taken outside the timed loop, so work done only on the first frame is not
  // counted.
  e.step(1.0 / 60);
  for (auto _ : state) e.step(1.0 / 60);
  state.counters["animators"] = rigs;
  state.counters["timelines"] = timelines;
}

// Each rig is five objects, so this scene holds 500 objects and 100 animators with two layers
// each.
void FrameOf100Rigs(benchmark::State& state) { run(state, 100, 0); }
BENCHMARK(FrameOf100Rigs);

// 300 animators that each turn their object, against the same turn written by a behaviour.
void FrameOf300RotatingRigs(benchmark::State& state) { run(state, 0, 0, 300, 0); }
BENCHMARK(FrameOf300RotatingRigs);

// The transform writes are the same as in the benchmark above, so the difference between the two
// is roughly the price of going through animators.
void FrameOf300DirectRotations(benchmark::State& state) { run(state, 0, 0, 0, 300); }
BENCHMARK(FrameOf300DirectRotations);

// Three tracks in each timeline make 60 tracks a step.
void FrameOf20CutScenes(benchmark::State& state) { run(state, 0, 20); }
BENCHMARK(FrameOf20CutScenes);

}  // namespace
