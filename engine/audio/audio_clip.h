// A sound asset: samples in the mixing format (see format.h), shared by every source that plays it.
//
// Clips come from the resource folder's audio/ through the per-engine cache (Audio::clip), or are
// made in code from samples. A clip that could not be loaded still exists as a "missing" clip:
// it keeps its name, has no samples and a length of 0, and plays as silence, so a bad reference in
// scene data is reported once and never crashes the game.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/reflect.h"

namespace engine::audio {

class AudioClip : public std::enable_shared_from_this<AudioClip> {
 public:
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  // A clip from interleaved float samples of `channels` (1 or 2) at `rate` frames per second;
  // resampled to the mixing rate. Throws std::invalid_argument for a bad rate or channel count.
  static std::shared_ptr<AudioClip> fromSamples(std::string name, int rate, int channels,
                                                const std::vector<float>& samples);
  // The stand-in for a clip that could not be loaded.
  static std::shared_ptr<AudioClip> missingClip(std::string name);

  // The name it was asked for ("alarm" for audio/alarm.wav).
  const std::string& name() const { return name_; }
  bool missing() const { return missing_; }
  // 1 (mono, heard equally on both sides) or 2.
  int channels() const { return channels_; }
  // Sample frames at the mixing rate.
  std::size_t frames() const { return channels_ ? samples_.size() / static_cast<std::size_t>(channels_) : 0; }
  // Seconds at pitch 1.
  double length() const;
  // Interleaved samples at the mixing rate.
  const std::vector<float>& samples() const { return samples_; }

 private:
  AudioClip(std::string name, int channels, std::vector<float> samples, bool missing);

  std::string name_;
  int channels_ = 1;
  std::vector<float> samples_;
  bool missing_ = false;
};

// How components hold a clip. In the member model it boxes as a reference to the clip and takes
// a clip, missing (no clip), or a clip's name as text, which loads it through the cache of the
// engine at work (Engine::current(); a scene file is built with its scene's engine at work); that
// is how scene data names clips.
using ClipPtr = std::shared_ptr<const AudioClip>;

// Linear resampling of interleaved samples to `toRate`; the result has
// round(frames * toRate / fromRate) frames.
std::vector<float> resample(const std::vector<float>& samples, int channels, int fromRate, int toRate);

}  // namespace engine::audio

namespace engine::reflect {

template <>
struct TypeTraits<std::shared_ptr<const engine::audio::AudioClip>> {
  static const Type& type() { return typeOf<engine::audio::AudioClip>(); }
  static Value read(const std::shared_ptr<const engine::audio::AudioClip>& clip) {
    return Value::ref(clip.get());
  }
  static void write(std::shared_ptr<const engine::audio::AudioClip>& clip, const Value& v);
};

}  // namespace engine::reflect
