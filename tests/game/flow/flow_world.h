// The scene flow as the game runs it: the game's resource folder (menu, notice, templates, input
// definition) with the stand-in level scenes of tests/fixtures/flow ("bangun", "kamar",
// "labirin") beside it, the game's start-up hooks, every service a menu or level step touches,
// and a settings file of its own that outlives the world, so a second world is the next run. A
// fixed step of 1/64 s, exact in binary.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/anim/anim_system.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/data/scene_files.h"
#include "engine/input/action_system.h"
#include "engine/input/devices.h"
#include "engine/physics/physics.h"
#include "engine/ui/rectangle.h"
#include "engine/ui/ui.h"
#include "input/CanvasCtrl.h"
#include "input/InputInject.h"

namespace flowtest {

namespace fs = std::filesystem;

// A resource folder made of links: the game's assets, with the fixture scenes added to scenes/
// (a stand-in of the fixture's replaces the game's scene of that name).
class Folder {
 public:
  Folder() {
    static std::atomic<int> counter{0};
    root_ = fs::temp_directory_path() /
            ("lamplight-flow-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(root_);
    const fs::path assets = LAMPLIGHT_SOURCE_DIR "/assets";
    fs::create_directories(root_ / "res/scenes");
    // Not the navigation caches: the stand-in levels' meshes must not be written into the assets.
    for (const auto& e : fs::directory_iterator(assets))
      if (e.path().filename() != "scenes" && e.path().filename() != "navmesh")
        fs::create_symlink(e.path(), root_ / "res" / e.path().filename());
    for (const fs::path& folder : {assets / "scenes", fs::path(LAMPLIGHT_FIXTURES "/flow/scenes")})
      for (const auto& e : fs::directory_iterator(folder)) {
        const fs::path to = root_ / "res/scenes" / e.path().filename();
        fs::remove(to);
        fs::create_symlink(e.path(), to);
      }
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  std::string resources() const { return (root_ / "res").string(); }
  std::string settings() const { return (root_ / "settings.json").string(); }
  // Replaces the settings file with `json` (written before a world starts).
  void writeSettings(const std::string& json) const { std::ofstream(settings()) << json; }

 private:
  fs::path root_;
};

struct FlowWorld {
  static constexpr double step = 1.0 / 64.0;
  static int framesFor(double seconds) { return static_cast<int>(seconds / step + 0.5); }

  engine::log::Capture log;
  engine::data::SceneFiles files;
  engine::Engine engine;
  engine::input::Devices& devices;

  FlowWorld(const Folder& folder, const std::string& scene)
      : engine(engine::EngineOptions{folder.resources(), folder.settings(), 0}),
        devices(engine::input::attach(engine, {1280, 720})) {
    engine::log::setConsole(false);
    engine.setSceneSource(&files);
    engine.screen().width = 1280;
    engine.screen().height = 720;
    engine::ui::attach(engine);
    engine::physics::attach(engine);
    engine::anim::attach(engine);
    engine::audio::attach(engine, true);
    engine.start(scene);
    frame();
    EXPECT_EQ(engine.lastLoadError(), "");
  }
  ~FlowWorld() { engine.shutdown(); }

  void frame(int n = 1) {
    for (int i = 0; i < n; ++i) engine.step(step);
  }
  void seconds(double s) { frame(framesFor(s)); }
  template <class F>
  int frameUntil(F done, int limit = 100000) {
    int n = 0;
    while (!done() && n < limit) {
      frame();
      ++n;
    }
    return n;
  }

  std::string sceneName() const { return engine.activeScene() ? engine.activeScene()->name() : ""; }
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

  // A key or pad button down in the next frame and up in the one after (both frames run).
  void tap(engine::input::Key key) {
    devices.keyDown(key);
    frame();
    devices.keyUp(key);
    frame();
  }
  // A left click at the centre of an object's rectangle (both frames run).
  void clickOn(const std::string& path) {
    const glm::vec2 at = component<engine::ui::Rectangle>(path).screenRect().center();
    devices.mouseAt(at);
    devices.mouseDown(engine::input::MouseButton::Left);
    frame();
    devices.mouseUp(engine::input::MouseButton::Left);
    frame();
  }

  bool logged(const std::string& message) const { return frameOf(message) >= 0; }
  // The frame of the first information line with exactly this text, or -1.
  long long frameOf(const std::string& message) const {
    for (const engine::log::Entry& e : log.entries())
      if (e.level == engine::log::Level::Info && e.message == message) return e.frame;
    return -1;
  }
  std::vector<std::string> infos() const {
    std::vector<std::string> out;
    for (const engine::log::Entry& e : log.entries())
      if (e.level == engine::log::Level::Info) out.push_back(e.message);
    return out;
  }
  std::vector<std::string> problems() const {
    std::vector<std::string> out;
    for (const engine::log::Entry& e : log.entries())
      if (e.level != engine::log::Level::Info) out.push_back(e.message);
    return out;
  }
};

}  // namespace flowtest
