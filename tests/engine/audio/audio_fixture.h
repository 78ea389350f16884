// A small world for sound tests: an engine with a resource folder of its own, the silent mixer,
// and clips made from samples so that what is heard can be predicted exactly. The test body acts
// for the engine (it is the engine at work), so a clip named through the member model loads.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/format.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "tests/engine/core/core_fixture.h"

namespace audiotest {

using engine::audio::AudioClip;
using engine::audio::AudioSource;
using engine::audio::ClipPtr;
using engine::audio::StopCause;

// A resource folder that exists for one test.
inline std::filesystem::path freshFolder() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "_" + info->name();
  for (char& c : name)
    if (c == '/') c = '_';
  auto dir = std::filesystem::temp_directory_path() /
             ("lamplight_audio_" + std::to_string(::getpid()) + "_" + name);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "audio");
  return dir;
}

struct AudioWorld {
  std::filesystem::path root = freshFolder();
  coretest::CodeScenes scenes;
  engine::Engine engine{engine::EngineOptions{root.string(), "", 0}};
  engine::audio::Audio& audio;
  engine::Engine::CurrentScope atWork{engine};
  static constexpr double step = 1.0 / 60.0;

  AudioWorld() : audio(engine::audio::attach(engine, true)) {
    engine::log::setConsole(false);
    engine.setSceneSource(&scenes);
    scenes.scenes["empty"] = [](engine::Scene&) {};
    engine.loadScene("empty");
    frame();
  }
  ~AudioWorld() {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }

  void frame(int n = 1) {
    for (int i = 0; i < n; ++i) engine.step(step);
  }
  double now() const { return engine.time().unscaledNow; }
  long long frameNumber() const { return engine.time().frame; }
  engine::audio::Mixer& mixer() { return audio.mixer(); }

  // A mono clip holding `value` in every sample: it adds exactly `value` × volume to the mix.
  ClipPtr constant(const std::string& name, float value, double seconds) {
    std::vector<float> samples(static_cast<std::size_t>(seconds * engine::audio::mixRate), value);
    auto clip = AudioClip::fromSamples(name, engine::audio::mixRate, 1, samples);
    audio.clips().add(clip);
    return clip;
  }

  // An object with a source that does not start by itself.
  AudioSource& source(const std::string& name, ClipPtr clip = nullptr, bool loop = false) {
    auto& o = engine.activeScene()->createObject(name);
    auto* s = o.addComponent<AudioSource>();
    s->playOnEnable = false;
    s->clip = std::move(clip);
    s->loop = loop;
    return *s;
  }

  void writeFile(const std::string& relative, const std::string& bytes) {
    std::ofstream(root / relative, std::ios::binary) << bytes;
  }
};

}  // namespace audiotest
