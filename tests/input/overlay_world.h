// An engine that runs the game's start-up hooks with input and the user interface attached:
// scenes are built by code (empty unless a test fills them), templates come from the game's
// resource folder unless a test replaces one. The test body acts for the engine (it is the
// engine at work while the world exists), so the game's static classes reach it.
#pragma once

#include <string>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/data/scene_files.h"
#include "engine/input/action_system.h"
#include "engine/input/devices.h"
#include "engine/ui/ui.h"
#include "tests/engine/core/core_fixture.h"

namespace inputtest {

inline const std::string assetsDir = LAMPLIGHT_SOURCE_DIR "/assets";

class OverlaySource : public engine::SceneSource {
 public:
  coretest::CodeScenes code;
  engine::data::SceneFiles files{engine::Resources(assetsDir)};

  bool buildScene(engine::Engine& e, const std::string& name, engine::Scene& into,
                  std::string& error) override {
    return code.buildScene(e, name, into, error);
  }
  engine::SceneObject* buildTemplate(engine::Engine& e, const std::string& name,
                                     engine::Scene& into, std::string& error) override {
    if (code.templates.count(name)) return code.templates[name](into);
    return files.buildTemplate(e, name, into, error);
  }
};

struct OverlayWorld {
  OverlaySource source;
  engine::Engine engine{engine::EngineOptions{assetsDir, "", 0}};
  engine::input::Devices& devices = engine::input::attach(engine);
  engine::input::ActionSystem& actions = *engine.service<engine::input::ActionSystem>();
  engine::Engine::CurrentScope atWork{engine};
  static constexpr double step = 1.0 / 60.0;

  OverlayWorld() {
    engine::log::setConsole(false);
    engine.setSceneSource(&source);
    for (const char* name : {"bangun", "kamar", "labirin", "menu", "Kamar", "empty"})
      source.code.scenes[name] = [](engine::Scene&) {};
    engine::ui::attach(engine);
  }
  // Runs the start-up hooks and the first frame, in which `scene` loads.
  void start(const std::string& scene) {
    engine.start(scene);
    frame();
  }
  void load(const std::string& scene) {
    engine.loadScene(scene);
    frame();
  }
  void frame(int n = 1) {
    for (int i = 0; i < n; ++i) engine.step(step);
  }
};

}  // namespace inputtest
