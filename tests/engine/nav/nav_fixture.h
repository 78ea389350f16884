// A small harness for navigation tests: an engine with the navigation service attached, scenes
// built by code, and the test room (a floor cut in two by a wall with one gap).
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <string>

#include "engine/core/engine.h"
#include "engine/nav/nav.h"

namespace navtest {

class CodeScenes : public engine::SceneSource {
 public:
  std::map<std::string, std::function<void(engine::Scene&)>> scenes;

  bool buildScene(engine::Engine&, const std::string& name, engine::Scene& into,
                  std::string& error) override {
    auto it = scenes.find(name);
    if (it == scenes.end()) {
      error = "no scene named " + name;
      return false;
    }
    it->second(into);
    return true;
  }
  engine::SceneObject* buildTemplate(engine::Engine&, const std::string& name, engine::Scene&,
                                     std::string& error) override {
    error = "no template named " + name;
    return nullptr;
  }
};

// A box of walkable geometry (or an obstacle) placed by its object's transform.
inline engine::SceneObject& box(engine::Scene& scene, const std::string& name, glm::vec3 position,
                                glm::vec3 size, bool obstacle = false,
                                glm::vec3 euler = glm::vec3(0.0f)) {
  auto& o = scene.createObject(name);
  o.transform().localPosition(position);
  o.transform().localEulerAngles(euler);
  if (obstacle)
    o.addComponent<engine::nav::NavObstacle>()->size = size;
  else
    o.addComponent<engine::nav::NavSurface>()->size = size;
  return o;
}

// A 20 x 15 m floor with its top at y = 0, and a wall along z = 0 from x = -10 to 10, 2.5 m
// high, open only between x = 6 and x = 8.
inline void room(engine::Scene& scene) {
  box(scene, "Floor", {0.0f, -0.1f, 0.0f}, {20.0f, 0.2f, 15.0f});
  box(scene, "WallLeft", {-2.0f, 1.25f, 0.0f}, {16.0f, 2.5f, 0.2f});
  box(scene, "WallRight", {9.0f, 1.25f, 0.0f}, {2.0f, 2.5f, 0.2f});
}

struct World {
  CodeScenes source;
  engine::Engine engine;
  engine::nav::NavService& nav;
  static constexpr double step = 1.0 / 60.0;

  explicit World(engine::EngineOptions options = {})
      : engine(std::move(options)),
        nav((engine::log::setConsole(false), engine::nav::attach(engine))) {
    engine.setSceneSource(&source);
    source.scenes["room"] = room;
  }
  void load(const std::string& scene) {
    engine.loadScene(scene);
    frame();
  }
  void frame(int n = 1) {
    for (int i = 0; i < n; ++i) engine.step(step);
  }
  engine::Scene& scene() { return *engine.activeScene(); }

  // An agent on a new object of the running scene, at `at`.
  engine::nav::NavAgent& agent(glm::vec3 at, const std::string& name = "Agent") {
    auto& o = scene().createObject(name);
    o.transform().position(at);
    return *o.addComponent<engine::nav::NavAgent>();
  }
};

inline float flatDistance(glm::vec3 a, glm::vec3 b) {
  return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

}  // namespace navtest
