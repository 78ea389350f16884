// Scenes built in code for the platform tests, and a component that records what reaches it.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/scene_source.h"
#include "engine/input/devices.h"

namespace engine::platform::testing {

// Records messages, and each frame what the devices show.
class Probe : public Behaviour {
 public:
  std::string label = "probe";
  std::vector<std::string> heard;  // message texts
  int pokes = 0;
  float speed = 1.5f;
  std::vector<std::string> seen;  // per frame: "frame:F key a held" and the like

  // Keeps "FRAME:TEXT".
  void hear(std::string text);
  void poke() { ++pokes; }

 protected:
  void onFrame() override;
};

// Instantiates a template when created.
class Spawner : public Behaviour {
 public:
  std::string templateName;

 protected:
  void onCreate() override { engine().instantiate(templateName); }
};

class CodeScenes : public SceneSource {
 public:
  using Builder = std::function<bool(Scene&, std::string& error)>;
  std::map<std::string, Builder> scenes;

  bool buildScene(Engine&, const std::string& name, Scene& into, std::string& error) override;
  SceneObject* buildTemplate(Engine&, const std::string& name, Scene&, std::string& error) override;
};

}  // namespace engine::platform::testing
