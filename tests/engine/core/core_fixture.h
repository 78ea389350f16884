// A small harness for core tests: an engine with scenes built by code, a recorder of calls,
// and behaviours that write what happens to it.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace coretest {

// Every lifecycle call of a Probe lands here as "name:call".
inline std::vector<std::string>& calls() {
  static std::vector<std::string> c;
  return c;
}

// The label the next Probe takes (its creation call runs inside addComponent).
inline std::string& nextLabel() {
  static std::string l = "probe";
  return l;
}

class Probe : public engine::Behaviour {
 public:
  std::string label = nextLabel();
  int hits = 0;
  std::string lastText;
  void hit() { ++hits; calls().push_back(label + ":hit"); }
  void say(std::string text) { lastText = text; calls().push_back(label + ":say " + text); }

 protected:
  void onCreate() override { calls().push_back(label + ":create"); }
  void onEnable() override { calls().push_back(label + ":enable"); }
  void onDisable() override { calls().push_back(label + ":disable"); }
  void onFirstFrame() override { calls().push_back(label + ":first"); }
  void onFrame() override { calls().push_back(label + ":frame"); }
  void onAfterFrame() override { calls().push_back(label + ":after"); }
  void onDestroy() override { calls().push_back(label + ":destroy"); }
};

// Same calls, but its type runs before default-order components.
class EarlyProbe : public Probe {};

// Scenes built by functions, by name.
class CodeScenes : public engine::SceneSource {
 public:
  std::map<std::string, std::function<void(engine::Scene&)>> scenes;
  std::map<std::string, std::function<engine::SceneObject*(engine::Scene&)>> templates;

  bool buildScene(engine::Engine&, const std::string& name, engine::Scene& into, std::string& error) override {
    auto it = scenes.find(name);
    if (it == scenes.end()) {
      error = "no scene named " + name;
      return false;
    }
    it->second(into);
    return true;
  }
  engine::SceneObject* buildTemplate(engine::Engine&, const std::string& name, engine::Scene& into,
                                     std::string& error) override {
    auto it = templates.find(name);
    if (it == templates.end()) {
      error = "no template named " + name;
      return nullptr;
    }
    return it->second(into);
  }
};

template <class P = Probe>
P* addProbe(engine::SceneObject& o, const std::string& label) {
  nextLabel() = label;
  auto* p = o.addComponent<P>();
  nextLabel() = "probe";
  return p;
}

// An engine with a fixed 1/60 s step and an empty first scene.
struct World {
  CodeScenes source;
  engine::Engine engine;
  static constexpr double step = 1.0 / 60.0;

  World() {
    engine::log::setConsole(false);
    calls().clear();
    engine.setSceneSource(&source);
    source.scenes["empty"] = [](engine::Scene&) {};
  }
  void start(const std::string& scene = "empty") {
    engine.loadScene(scene);
    frame();
  }
  void frame(int n = 1) {
    for (int i = 0; i < n; ++i) engine.step(step);
  }
  engine::Scene& scene() { return *engine.activeScene(); }
};

}  // namespace coretest
