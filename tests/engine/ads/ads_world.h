// An engine for the advertising SDK's tests: an empty running scene, the input devices and the
// user interface's pointer service (so that the stand-in's card can be clicked), a fixed step of
// 1/64 s (exact in binary, so that seconds land on whole frames), and a log capture.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/ads/stand_in_sdk.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_source.h"
#include "engine/input/action_system.h"
#include "engine/input/devices.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui.h"

namespace adstest {

class EmptyScenes : public engine::SceneSource {
 public:
  bool buildScene(engine::Engine&, const std::string&, engine::Scene&, std::string&) override { return true; }
  engine::SceneObject* buildTemplate(engine::Engine&, const std::string& name, engine::Scene&,
                                     std::string& error) override {
    error = "no template " + name;
    return nullptr;
  }
};

struct AdsWorld {
  static constexpr double step = 1.0 / 64.0;
  engine::log::Capture log;
  EmptyScenes source;
  engine::Engine engine;
  // Test bodies call the publisher's static operations, which reach the engine at work.
  engine::Engine::CurrentScope atWork{engine};
  engine::input::Devices& devices{engine::input::attach(engine, {1920, 1080})};

  AdsWorld() {
    engine::log::setConsole(false);
    engine.setSceneSource(&source);
    engine::ui::attach(engine);
    engine.loadScene("ads");
    frame();
    engine.activeScene()->createObject("EventSystem").addComponent<engine::ui::EventSystem>();
  }

  engine::ads::StandInSdk& sdk() {
    auto* s = dynamic_cast<engine::ads::StandInSdk*>(&engine::ads::sdk(engine));
    if (!s) throw std::runtime_error("the engine's SDK is not the stand-in");
    return *s;
  }
  void frame(int n = 1) {
    for (int i = 0; i < n; ++i) engine.step(step);
  }
  void seconds(double s) { frame(static_cast<int>(s / step + 0.5)); }
  // A click of the left mouse button at a screen point: down in one frame, up in the next.
  void click(glm::vec2 at) {
    devices.mouseAt(at);
    devices.mouseDown(engine::input::MouseButton::Left);
    frame();
    devices.mouseUp(engine::input::MouseButton::Left);
    frame();
  }
};

}  // namespace adstest
