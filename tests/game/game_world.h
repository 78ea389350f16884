// An engine for the game's component tests: scene files from a fixture folder, the input
// devices and actions, silent sound, a fixed step of 1/128 s (exact in binary, so that waits of
// scaled time land on predictable frames), and helpers to find what a scene holds.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/data/scene_files.h"
#include "engine/input/action_system.h"
#include "engine/input/devices.h"

namespace gametest {

struct GameWorld {
  engine::Engine engine;
  engine::data::SceneFiles files;
  engine::input::Devices& devices;
  static constexpr double step = 1.0 / 128.0;

  explicit GameWorld(const std::string& folder = "dialog")
      : engine(engine::EngineOptions{std::string(LAMPLIGHT_FIXTURES) + "/" + folder, "", 0}),
        devices(engine::input::attach(engine)) {
    engine::log::setConsole(false);
    engine.setSceneSource(&files);
    engine::audio::attach(engine, true);
  }

  // Loads a scene of the fixture folder and runs the frame that completes the load.
  void load(const std::string& scene) {
    engine.loadScene(scene);
    frame();
    ASSERT_EQ(engine.lastLoadError(), "");
    ASSERT_NE(engine.activeScene(), nullptr);
  }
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

  // An object of the running scene by path, inactive ones included.
  engine::SceneObject& object(const std::string& path) {
    engine::SceneObject* o = engine.activeScene()->find(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  template <class T>
  T& component(const std::string& path, std::size_t index = 0) {
    auto all = object(path).getComponents<T>();
    if (index >= all.size()) throw std::runtime_error("no such component on " + path);
    return *all[index];
  }

  // A press of the primary pointer seen in the next frame, released in the frame after.
  void click() {
    devices.mouseDown(engine::input::MouseButton::Left);
    frame();
    devices.mouseUp(engine::input::MouseButton::Left);
  }
};

}  // namespace gametest
