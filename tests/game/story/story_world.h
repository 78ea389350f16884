// The story's fixture scenes (tests/fixtures/story), run as the game runs them: the game's
// start-up hooks (the input wrapper and the control overlay, whose template comes from the
// game's own resource folder) and every service a story frame touches: actions, user interface,
// physics, navigation, animation, cut-scenes and silent sound. A fixed step of 1/64 s, exact in
// binary, so that a wait of s seconds ends exactly 64 × s frames after it began.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/glm.hpp>
#include <string>

#include "engine/anim/anim_system.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/data/scene_files.h"
#include "engine/input/action_system.h"
#include "engine/input/devices.h"
#include "engine/input/on_screen_control.h"
#include "engine/nav/nav_service.h"
#include "engine/physics/physics.h"
#include "engine/ui/ui.h"
#include "game/dialog/dmanagerkeren.h"
#include "input/CanvasCtrl.h"
#include "input/InputInject.h"

namespace storytest {

inline const std::string storyDir = LAMPLIGHT_FIXTURES "/story";
inline const std::string assetsDir = LAMPLIGHT_SOURCE_DIR "/assets";

// Scenes, animations, cut-scenes and sounds from the story folder; templates (the control
// overlay) from the game's assets.
class StorySource : public engine::SceneSource {
 public:
  engine::data::SceneFiles scenes{engine::Resources(storyDir)};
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

struct StoryWorld {
  static constexpr double step = 1.0 / 64.0;
  static constexpr int fps = 64;

  engine::log::Capture log;  // every line from the engine's start on
  StorySource source;
  engine::Engine engine;
  engine::input::Devices& devices;

  // `loaded` runs after each scene load, when its objects exist and before their first frame.
  explicit StoryWorld(const std::string& scene, std::uint32_t seed = 0,
                      std::function<void(engine::Scene&)> loaded = nullptr)
      : engine(engine::EngineOptions{storyDir, "", seed}), devices(engine::input::attach(engine)) {
    engine::log::setConsole(false);
    engine.setSceneSource(&source);
    engine::ui::attach(engine);
    engine::physics::attach(engine);
    // The fixture folder stays as it is checked in: no mesh cache written into it.
    engine::nav::attach(engine).useCache(false);
    engine::anim::attach(engine);
    engine::audio::attach(engine, true);
    if (loaded) engine.onSceneLoaded(std::move(loaded));
    engine.start(scene);
    frame();
    EXPECT_EQ(engine.lastLoadError(), "");
    // The overlay's touch joystick writes the gamepad's stick every frame; tests move it.
    if (CanvasCtrl* overlay = InputInject::Ctrl())
      if (auto* stickControl = overlay->joystick->getComponent<engine::input::OnScreenControl>())
        stickControl->enabled(false);
  }

  long long now() const { return engine.time().frame; }
  void frame(int n = 1) {
    for (int i = 0; i < n; ++i) engine.step(step);
  }
  // Frames until `done` holds, at most `limit`; returns how many ran.
  template <class F>
  int frameUntil(F done, int limit = 100000) {
    int n = 0;
    while (!done() && n < limit) {
      frame();
      ++n;
    }
    return n;
  }
  static int framesFor(double seconds) { return static_cast<int>(std::lround(seconds * fps)); }

  // The frame of the first log line with exactly this message after frame `after`, or -1.
  long long frameOf(const std::string& message, long long after = 0) const {
    for (const auto& e : log.entries())
      if (e.frame > after && e.message == message) return e.frame;
    return -1;
  }
  // The messages logged at `level` in order.
  std::vector<std::string> lines(engine::log::Level level) const {
    std::vector<std::string> out;
    for (const auto& e : log.entries())
      if (e.level == level) out.push_back(e.message);
    return out;
  }

  std::string scene() const { return engine.activeScene() ? engine.activeScene()->name() : ""; }
  engine::SceneObject& object(const std::string& path) {
    engine::SceneObject* o = engine.activeScene()->find(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  bool active(const std::string& path) { return object(path).activeInHierarchy(); }
  template <class T>
  T& component(const std::string& path) {
    T* c = object(path).getComponent<T>();
    if (!c) throw std::runtime_error("no such component on " + path);
    return *c;
  }

  // Turns the rig `rig` (its body yaws, its camera pitches) so that its camera looks at the
  // middle of `path`.
  void aim(const std::string& path, const std::string& rig = "Player") {
    engine::Transform& body = object(rig).transform();
    engine::Transform& camera = object(rig + "/Camera").transform();
    const glm::vec3 to = object(path).transform().position() - camera.position();
    const float yaw = glm::degrees(std::atan2(to.x, to.z));
    const float pitch = -glm::degrees(std::atan2(to.y, std::hypot(to.x, to.z)));
    body.localRotation(engine::fromEuler({0, yaw, 0}));
    camera.localRotation(engine::fromEuler({pitch, 0, 0}));
  }
  // A press of the primary pointer in the next frame, its release in the frame after: the
  // interaction ray acts on the release.
  void click() {
    devices.mouseDown(engine::input::MouseButton::Left);
    frame();
    devices.mouseUp(engine::input::MouseButton::Left);
    frame();
  }
  // A key pressed for one frame.
  void tap(engine::input::Key key) {
    devices.keyDown(key);
    frame();
    devices.keyUp(key);
  }
  // Holds "F" for its hold duration, so that it is performed.
  void holdF() {
    devices.keyDown(engine::input::Key::F);
    frame(framesFor(0.5));
    devices.keyUp(engine::input::Key::F);
    frame();
  }
  // Clicks through the running dialog on `path`: each line is left to type out, then
  // continued. Aim at nothing first: each release also reaches the interaction ray.
  void finishDialog(const std::string& path) {
    auto& dialog = component<dmanagerkeren>(path);
    for (int line = 0; dialog.dialoglgimulai && line < 100; ++line) {
      frameUntil([&] { return dialog.skipui && dialog.skipui->activeSelf(); }, 100000);
      click();
    }
    ASSERT_FALSE(dialog.dialoglgimulai) << path << " did not end";
  }

  CanvasCtrl& overlay() {
    CanvasCtrl* c = InputInject::Ctrl();
    if (!c) throw std::runtime_error("no overlay");
    return *c;
  }
};

}  // namespace storytest
