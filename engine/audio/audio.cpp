#include "engine/audio/audio.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/audio/wav_recorder.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine::audio {

namespace {

// Which service belongs to which engine. Entries come and go with the services; nothing here
// owns anything.
std::vector<std::pair<const Engine*, Audio*>>& services() {
  static std::vector<std::pair<const Engine*, Audio*>> s;
  return s;
}

}  // namespace

Audio::Audio(Engine& engine)
    : engine_(engine), clips_(engine.resources()), mixer_(engine.time().unscaledNow) {}

Audio::~Audio() {
  mixer_.device(nullptr);
  mixer_.recorder(nullptr);
  std::erase_if(services(), [this](const auto& s) { return s.second == this; });
}

Audio* Audio::find(const Engine& engine) {
  for (auto& [e, a] : services())
    if (e == &engine) return a;
  return nullptr;
}

Audio& Audio::of(Engine& engine) {
  if (Audio* a = find(engine)) return *a;
  return attach(engine, true);
}

std::string Audio::driver() const { return device_ ? device_->driver() : std::string(); }

bool Audio::recordTo(const std::string& path) {
  stopRecording();
  auto recorder = std::make_unique<WavRecorder>(path);
  if (!recorder->ok()) {
    log::error("audio: " + recorder->error());
    return false;
  }
  recorder_ = std::move(recorder);
  mixer_.recorder(recorder_.get());
  return true;
}

void Audio::stopRecording() {
  mixer_.recorder(nullptr);
  recorder_.reset();
}

void Audio::openDevice() {
  device_ = AudioDevice::open();
  mixer_.device(device_.get());
}

Audio& attach(Engine& engine, bool headless) {
  if (Audio* existing = Audio::find(engine)) {
    if (!headless && !existing->hasDevice()) existing->openDevice();
    return *existing;
  }
  auto audio = std::shared_ptr<Audio>(new Audio(engine));
  Audio* raw = audio.get();
  services().emplace_back(&engine, raw);
  if (!headless) raw->openDevice();
  // The frame's work holds a plain pointer (cheap to call every frame); the engine keeps the
  // service alive through a scene-loaded handler that owns it and does nothing, which the
  // engine destroys after its systems and after it has torn its scenes down.
  raw->system_ = engine.addSystem(Stage::Simulation, [raw](Engine& e) {
    raw->mixer().advanceTo(e.time().unscaledNow, e.time().frame);
  });
  engine.onSceneLoaded([audio](Scene&) {});
  return *raw;
}

}  // namespace engine::audio
