// An engine for the publisher layer's tests: the game's resource folder with the scenes and
// animations of tests/fixtures/publisher added, the input devices, the user interface's pointer
// service and the animation service, a fixed step of 1/64 s (exact in binary, so that seconds of
// game time land on whole frames), and a log capture.
//
// Scene names are made unique per world ("publisher@3"): DDOL remembers every scene name for the
// whole run, so worlds that share a process must not share names. Loads within one world share
// them, as reloads of a scene do.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/ads/stand_in_sdk.h"
#include "engine/anim/anim_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_source.h"
#include "engine/data/scene_files.h"
#include "engine/input/action_system.h"
#include "engine/input/devices.h"
#include "engine/ui/ui.h"

namespace publishertest {

namespace fs = std::filesystem;

// A resource folder made of links, for the whole test run: the game's assets, with the fixture's
// scenes and animations added beside the game's own.
class Folder {
 public:
  static const std::string& resources() {
    static const Folder folder;
    return folder.root_;
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(fs::path(root_).parent_path(), ec);
  }

 private:
  Folder() {
    const fs::path top = fs::temp_directory_path() / ("lamplight-publisher-" + std::to_string(::getpid()));
    const fs::path res = top / "res";
    fs::remove_all(top);
    const fs::path assets = LAMPLIGHT_SOURCE_DIR "/assets";
    const fs::path fixture = LAMPLIGHT_FIXTURES "/publisher";
    for (const char* merged : {"scenes", "animation"}) {
      fs::create_directories(res / merged);
      for (const fs::path& from : {assets / merged, fixture / merged})
        for (const auto& e : fs::directory_iterator(from))
          fs::create_symlink(e.path(), res / merged / e.path().filename());
    }
    // Not the navigation caches: a mesh built here must not be written into the assets.
    for (const auto& e : fs::directory_iterator(assets))
      if (!fs::exists(res / e.path().filename()) && e.path().filename() != "navmesh")
        fs::create_symlink(e.path(), res / e.path().filename());
    root_ = res.string();
  }
  std::string root_;
};

// "NAME@TAG" builds the scene NAME of the folder under the name "NAME@TAG".
class TaggedScenes : public engine::SceneSource {
 public:
  bool buildScene(engine::Engine& engine, const std::string& name, engine::Scene& into,
                  std::string& error) override {
    return files_.buildScene(engine, name.substr(0, name.find('@')), into, error);
  }
  engine::SceneObject* buildTemplate(engine::Engine& engine, const std::string& name,
                                     engine::Scene& into, std::string& error) override {
    return files_.buildTemplate(engine, name, into, error);
  }

 private:
  engine::data::SceneFiles files_;
};

struct PublisherWorld {
  static constexpr double step = 1.0 / 64.0;
  engine::log::Capture log;
  TaggedScenes source;
  engine::Engine engine{engine::EngineOptions{Folder::resources(), "", 0}};
  // Test bodies call the publisher's static operations, which reach the engine at work.
  engine::Engine::CurrentScope atWork{engine};
  engine::input::Devices& devices{engine::input::attach(engine, {1920, 1080})};
  std::string tag;

  PublisherWorld() {
    static int worlds = 0;
    tag = std::to_string(++worlds);
    engine::log::setConsole(false);
    engine.setSceneSource(&source);
    engine::ui::attach(engine);
    engine::anim::attach(engine);
  }

  // Loads a fixture scene and runs the frame that completes the load.
  void load(const std::string& scene) {
    engine.loadScene(scene + "@" + tag);
    frame();
    ASSERT_EQ(engine.lastLoadError(), "");
  }
  void frame(int n = 1) {
    for (int i = 0; i < n; ++i) engine.step(step);
  }
  void seconds(double s) { frame(static_cast<int>(s / step + 0.5)); }

  engine::ads::StandInSdk& sdk() {
    auto* s = dynamic_cast<engine::ads::StandInSdk*>(&engine::ads::sdk(engine));
    if (!s) throw std::runtime_error("the engine's SDK is not the stand-in");
    return *s;
  }
  // The requests recorded so far, from the `from`th on, as "Kind [args]".
  std::vector<std::string> requests(std::size_t from = 0) {
    std::vector<std::string> out;
    const auto& all = sdk().requests();
    for (std::size_t i = from; i < all.size(); ++i) out.push_back(all[i].describe());
    return out;
  }

  // An object of the running scene or the kept ones by path, inactive ones included.
  engine::SceneObject& object(const std::string& path) {
    for (engine::Scene* s : {engine.activeScene(), &engine.keptScene()})
      if (engine::SceneObject* o = s ? s->find(path) : nullptr) return *o;
    throw std::runtime_error("no object " + path);
  }
  template <class T>
  T& component(const std::string& path) {
    T* c = object(path).getComponent<T>();
    if (!c) throw std::runtime_error("no such component on " + path);
    return *c;
  }

  // A click of the left mouse button at a screen point: down in one frame, up in the next.
  void click(glm::vec2 at) {
    devices.mouseAt(at);
    devices.mouseDown(engine::input::MouseButton::Left);
    frame();
    devices.mouseUp(engine::input::MouseButton::Left);
    frame();
  }

  // The frames of the log lines with exactly this message.
  std::vector<long long> framesOf(const std::string& message) const {
    std::vector<long long> out;
    for (const auto& e : log.entries())
      if (e.message == message) out.push_back(e.frame);
    return out;
  }
};

}  // namespace publishertest
