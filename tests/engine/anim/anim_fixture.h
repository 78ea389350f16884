// A small harness for animation tests: an engine with the animation service attached, a
// resource folder of its own that tests write definitions into, and components to animate.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/anim/anim_system.h"
#include "engine/anim/animator.h"
#include "engine/anim/timeline.h"
#include "engine/core/color.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

namespace animtest {

// A component with fields of every kind that clips can key.
class Glow : public engine::Behaviour {
 public:
  float intensity = 0;
  engine::Color tint{0, 0, 0, 1};
  bool lit = false;
  int level = 0;
  std::string label;  // not keyable
};

// Records the calls that cut-scene markers make, with the frame they came in.
class Receiver : public engine::Behaviour {
 public:
  struct Call {
    std::string what;
    long long frame;
  };
  std::vector<Call> calls;
  void hit() { calls.push_back({"hit", engine().time().frame}); }
  void say(std::string text) { calls.push_back({"say " + text, engine().time().frame}); }
};

class Scenes : public engine::SceneSource {
 public:
  bool buildScene(engine::Engine&, const std::string&, engine::Scene&, std::string&) override {
    return true;
  }
  engine::SceneObject* buildTemplate(engine::Engine&, const std::string& name, engine::Scene&,
                                     std::string& error) override {
    error = "no template " + name;
    return nullptr;
  }
};

inline std::filesystem::path freshFolder() {
  static std::atomic<int> counter{0};
  auto p = std::filesystem::temp_directory_path() /
           ("anim_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
  std::filesystem::remove_all(p);
  std::filesystem::create_directories(p / "animation");
  std::filesystem::create_directories(p / "timelines");
  return p;
}

// Steps of 1/64 s add up exactly, so times and frame counts match without rounding slack.
struct World {
  std::filesystem::path root = freshFolder();
  Scenes scenes;
  engine::Engine engine{engine::EngineOptions{root.string(), "", 0}};
  double step = 1.0 / 64.0;

  World() {
    engine::log::setConsole(false);
    engine.setSceneSource(&scenes);
    engine::anim::attach(engine);
    engine.loadScene("test");
    frame();
  }
  ~World() {
    engine.shutdown();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  void write(const std::string& relative, const std::string& text) {
    std::ofstream(root / relative) << text;
  }
  void frame(int n = 1) {
    for (int i = 0; i < n; ++i) engine.step(step);
  }
  engine::Scene& scene() { return *engine.activeScene(); }
  engine::SceneObject& object(const std::string& name, engine::SceneObject* parent = nullptr) {
    return scene().createObject(name, parent ? &parent->transform() : nullptr);
  }
  // An object with an animator on the named definition.
  engine::anim::Animator& animated(const std::string& definition, const std::string& name = "Rig") {
    auto* a = object(name).addComponent<engine::anim::Animator>();
    EXPECT_TRUE(a->definition(definition));
    return *a;
  }
};

}  // namespace animtest
