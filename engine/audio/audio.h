// The sound service of one engine: its clip cache, its mixer and, when there is one, its device.
//
// Set up once per engine with attach(), before the first scene loads:
//
//   engine::audio::attach(engine, headless);
//
// attach() makes it an engine service and plugs the mixer into Stage::Simulation, so sound
// advances after the frame's per-frame work, timed sequences and delayed calls. The engine owns
// it and closes it at shutdown, after its scenes. An engine whose sources play before anyone
// attached gets a silent service on first use (so code that never asked for sound still gets
// honest records and clip ends).
#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/clip_cache.h"
#include "engine/audio/mixer.h"

namespace engine {
class Engine;
}

namespace engine::audio {

class AudioDevice;
class WavRecorder;

class Audio {
 public:
  // Made by attach().
  explicit Audio(Engine& engine);
  ~Audio();
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  // The service attached to `engine` (engine.service<Audio>() finds it without attaching); a
  // silent one is attached when there is none yet.
  static Audio& of(Engine& engine);

  Engine& engine() const { return engine_; }
  Mixer& mixer() { return mixer_; }
  ClipCache& clips() { return clips_; }
  // A clip by name from audio/ (see ClipCache::get).
  ClipPtr clip(const std::string& name) { return clips_.get(name); }

  // Whether mixed sound reaches a device; false for the silent mixer.
  bool hasDevice() const { return device_ != nullptr; }
  // The SDL driver of the device, "" when silent.
  std::string driver() const;

  // Writes everything mixed from now on to a WAV file at `path` (16-bit stereo, 48 kHz), until
  // stopRecording() or the end of the engine. Returns false, logging why, when it cannot write.
  bool recordTo(const std::string& path);
  void stopRecording();

 private:
  friend Audio& attach(Engine& engine, bool headless);
  void openDevice();

  Engine& engine_;
  ClipCache clips_;
  Mixer mixer_;
  std::unique_ptr<AudioDevice> device_;
  std::unique_ptr<WavRecorder> recorder_;
};

// Sets up sound for `engine`. Headless, the mixer is silent; otherwise it opens the sound
// device (falling back to SDL's dummy driver) and is silent only when no device opens. Called
// again, it returns the service already attached, opening its device if this call asks for one.
Audio& attach(Engine& engine, bool headless);

}  // namespace engine::audio
