/*
 * Ties the audio mixer to the engine as a service. Audio owns the output device and the recorder
 * while the mixer is handed plain pointers, so these are detached before their targets are
 * destroyed. attach() creates the service once and adds the system that moves the mixer to the
 * engine's unscaled time; of() falls back to it without a device.
 */
#include "engine/audio/audio.h"

#include <utility>

#include "engine/audio/audio_device.h"
#include "engine/audio/wav_recorder.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine::audio {

Audio::Audio(Engine& engine)
    : engine_(engine), clips_(engine.resources()), mixer_(engine.time().unscaledNow) {}

Audio::~Audio() {
  mixer_.device(nullptr);
  mixer_.recorder(nullptr);
}

Audio& Audio::of(Engine& engine) {
  if (Audio* a = engine.service<Audio>()) return *a;
  return attach(engine, true);
}

std::string Audio::driver() const { return device_ ? device_->driver() : std::string(); }

bool Audio::recordTo(const std::string& path) {
  // The old recording ends first, so a path that fails leaves none running.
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
  if (Audio* existing = engine.service<Audio>()) {
    // A service first made headless gets its device when a later caller asks for one.
    if (!headless && !existing->hasDevice()) existing->openDevice();
    return *existing;
  }
  Audio& audio = engine.addService<Audio>(engine);
  if (!headless) audio.openDevice();
  // The engine drops its systems before it destroys its services, so the reference holds.
  engine.addSystem(Stage::Simulation, [&audio](Engine& e) {
    audio.mixer().advanceTo(e.time().unscaledNow, e.time().frame);
  });
  return audio;
}

}  // namespace engine::audio
