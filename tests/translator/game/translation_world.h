// An engine started the way the game starts (start-up hooks, then the first scene) on the fixture
// folder "translation": a table of each language, a scene whose objects carry translators, and a
// template. A few small component types stand in for scene objects that the tests need.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/data/scene_files.h"
#include "engine/input/action_system.h"
#include "engine/input/devices.h"
#include "game/player/interak.h"

namespace translatortest {

// Reads the text of the rich-text label of its own object in its own first frame.
class firstFrameReader : public engine::Behaviour {
 public:
  std::string seen;

 protected:
  void onFirstFrame() override;
};

// An interactable of the kind the story derives from interak.
class pintuUji : public interak {};

// Static texts that carry the translate mark: start-up translates them.
struct pengumuman {
  static std::string judul;               // marked: the member is the text
  static std::vector<std::string> baris;  // marked "[Iter]": each element is a text
  static std::string tanpaTanda;          // not marked
};

inline const std::string fixtures = LAMPLIGHT_FIXTURES "/translation";

struct TranslationWorld {
  engine::data::SceneFiles files;
  engine::Engine engine;
  engine::input::Devices& devices;
  static constexpr double step = 1.0 / 128.0;

  explicit TranslationWorld(const std::string& folder = fixtures)
      : engine(engine::EngineOptions{folder, "", 0}), devices(engine::input::attach(engine)) {
    engine::log::setConsole(false);
    engine.setSceneSource(&files);
    engine::audio::attach(engine, true);
  }

  // Runs the start-up hooks and the frame that loads `scene`: the translators' first frames run
  // in the next one.
  void start(const std::string& scene = "translate") {
    engine.start(scene);
    frame();
    ASSERT_EQ(engine.lastLoadError(), "");
  }
  void frame(int n = 1) {
    for (int i = 0; i < n; ++i) engine.step(step);
  }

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
};

}  // namespace translatortest
