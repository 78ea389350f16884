// The walkable test room (tests/fixtures/room): floor, walls, a step, a ramp, an obstacle, a
// switch to use, a dialog volume, a chasing agent, a lamp and the player rig, run with the game's
// start-up hooks (input wrapper and overlay, whose template comes from the game's own resource
// folder) and every service a player step touches: actions, user interface, physics,
// navigation, animation and silent sound. A fixed step of 1/64 s, exact in binary.
#pragma once

#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <string>

#include "engine/anim/anim_system.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/data/scene_files.h"
#include "engine/input/action_system.h"
#include "engine/input/devices.h"
#include "engine/input/on_screen_control.h"
#include "engine/nav/nav_service.h"
#include "engine/physics/physics.h"
#include "engine/ui/ui.h"
#include "input/CanvasCtrl.h"
#include "input/InputInject.h"

namespace roomtest {

inline const std::string roomDir = LAMPLIGHT_FIXTURES "/room";
inline const std::string assetsDir = LAMPLIGHT_SOURCE_DIR "/assets";

// Scenes from the room folder, templates (the control overlay) from the game's assets.
class RoomSource : public engine::SceneSource {
 public:
  engine::data::SceneFiles scenes{engine::Resources(roomDir)};
  engine::data::SceneFiles templates{engine::Resources(assetsDir)};

  bool buildScene(engine::Engine& e, const std::string& name, engine::Scene& into,
                  std::string& error) override {
    return scenes.buildScene(e, name, into, error);
  }
  engine::SceneObject* buildTemplate(engine::Engine& e, const std::string& name,
                                     engine::Scene& into, std::string& error) override {
    return templates.buildTemplate(e, name, into, error);
  }
};

struct RoomWorld {
  static constexpr double step = 1.0 / 64.0;

  RoomSource source;
  engine::Engine engine;
  engine::input::Devices& devices;

  explicit RoomWorld(const std::string& scene = "room", const std::string& settingsPath = "")
      : engine(engine::EngineOptions{roomDir, settingsPath, 0}), devices(engine::input::attach(engine)) {
    engine::log::setConsole(false);
    engine.setSceneSource(&source);
    engine::ui::attach(engine);
    engine::physics::attach(engine);
    // The fixture folder stays as it is checked in: no mesh cache written into it.
    engine::nav::attach(engine).useCache(false);
    engine::anim::attach(engine);
    engine::audio::attach(engine, true);
    engine.start(scene);
    frame();
    EXPECT_EQ(engine.lastLoadError(), "");
  }

  void frame(int n = 1) {
    for (int i = 0; i < n; ++i) engine.step(step);
  }
  template <class F>
  int frameUntil(F done, int limit = 100000) {
    int n = 0;
    while (!done() && n < limit) {
      frame();
      ++n;
    }
    return n;
  }
  static int framesFor(double seconds) { return static_cast<int>(seconds / step + 0.5); }

  engine::SceneObject& object(const std::string& path) {
    engine::SceneObject* o = engine.activeScene()->find(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  template <class T>
  T& component(const std::string& path) {
    T* c = object(path).getComponent<T>();
    if (!c) throw std::runtime_error("no such component on " + path);
    return *c;
  }
  CanvasCtrl& overlay() {
    CanvasCtrl* c = InputInject::Ctrl();
    if (!c) throw std::runtime_error("no overlay");
    return *c;
  }
  // The overlay's touch joystick writes its value into the gamepad's stick after every frame,
  // (0, 0) included, so a test that moves the stick itself switches the touch joystick off.
  void gamepadOnly() {
    overlay().joystick->getComponent<engine::input::OnScreenControl>()->enabled(false);
  }
  bool notify() { return HasFlag(overlay().CurState(), Op::Notify); }

  // Puts the player's body at a place, level, facing `yaw` degrees from +Z.
  void place(glm::vec3 at, float yaw = 0) {
    engine::Transform& body = object("Player").transform();
    body.position(at);
    body.localRotation(engine::fromEuler({0, yaw, 0}));
  }
  glm::vec3 body() { return object("Player").transform().position(); }

  // A press of the primary pointer in the next frame, released in the frame after.
  void click() {
    devices.mouseDown(engine::input::MouseButton::Left);
    frame();
    devices.mouseUp(engine::input::MouseButton::Left);
    frame();
  }
};

}  // namespace roomtest
