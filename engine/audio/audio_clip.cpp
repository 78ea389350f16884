/*
 * Makes clips whose samples are at the mixing rate and lets scene data refer to them.
 * fromSamples() checks its input, resamples and builds a sounding clip, while missingClip() builds
 * an empty one. The registration exposes read-only properties of a clip to the member model, and
 * the write() at the end turns a value from that model into a clip pointer, sending names to the
 * clip cache of the current engine.
 */
#include "engine/audio/audio_clip.h"

#include <cmath>
#include <stdexcept>

#include "engine/audio/audio.h"
#include "engine/audio/format.h"
#include "engine/core/engine.h"

namespace engine::audio {

AudioClip::AudioClip(std::string name, int channels, std::vector<float> samples, bool missing)
    : name_(std::move(name)), channels_(channels), samples_(std::move(samples)), missing_(missing) {}

std::shared_ptr<AudioClip> AudioClip::fromSamples(std::string name, int rate, int channels,
                                                  const std::vector<float>& samples) {
  // Both checks come before resample(), which divides by the channel count and by the source rate.
  if (channels != 1 && channels != 2)
    throw std::invalid_argument("audio clip " + name + ": " + std::to_string(channels) +
                                " channels; clips have 1 or 2");
  if (rate <= 0) throw std::invalid_argument("audio clip " + name + ": sample rate must be positive");
  std::vector<float> converted = rate == mixRate ? samples : resample(samples, channels, rate, mixRate);
  // Whole frames only: a trailing half frame of a stereo buffer is dropped.
  converted.resize(converted.size() - converted.size() % static_cast<std::size_t>(channels));
  return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), channels, std::move(converted), false));
}

// With no samples frames() is 0, so Mixer::start() gives it no voice and the play is recorded as
// Missing.
std::shared_ptr<AudioClip> AudioClip::missingClip(std::string name) {
  return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), 1, {}, true));
}

double AudioClip::length() const { return static_cast<double>(frames()) / mixRate; }

// Each output frame is read at a fractional input position between two neighbouring frames. Three
// mono frames going from 24000 to 48000 become six, read at 0, 0.5, 1, 1.5, 2 and 2.5.
std::vector<float> resample(const std::vector<float>& samples, int channels, int fromRate, int toRate) {
  const std::size_t ch = static_cast<std::size_t>(channels);
  const std::size_t inFrames = samples.size() / ch;
  if (inFrames == 0 || fromRate == toRate) return samples;
  const auto outFrames = static_cast<std::size_t>(
      std::llround(static_cast<double>(inFrames) * toRate / fromRate));
  std::vector<float> out(outFrames * ch);
  const double step = static_cast<double>(fromRate) / toRate;
  for (std::size_t i = 0; i < outFrames; ++i) {
    const double at = static_cast<double>(i) * step;
    std::size_t a = static_cast<std::size_t>(at);
    if (a >= inFrames) a = inFrames - 1;
    // The last input frame has no successor, so it is blended with itself: position 2.5 of three
    // frames repeats frame 2.
    const std::size_t b = a + 1 < inFrames ? a + 1 : a;
    const float t = static_cast<float>(at - static_cast<double>(a));
    for (std::size_t c = 0; c < ch; ++c)
      out[i * ch + c] = samples[a * ch + c] + (samples[b * ch + c] - samples[a * ch + c]) * t;
  }
  return out;
}

namespace {

// The initialiser runs the registration at program start; the bool exists just to trigger it.
const bool registered = [] {
  reflect::Class<AudioClip>("AudioClip")
      .module("engine")
      .describe([](const AudioClip& c) { return c.name() + " (AudioClip)"; })
      .property("name", &AudioClip::name)
      .property("length", &AudioClip::length)
      .property("channels", &AudioClip::channels)
      .property("frequency", [](AudioClip&) { return mixRate; })
      .property("missing", &AudioClip::missing);
  return true;
}();

}  // namespace
}  // namespace engine::audio

namespace engine::reflect {

// A missing value or an empty name clears the pointer. A name that cannot be loaded still yields a
// clip, the cache's silent one, so null means that no clip was named.
void TypeTraits<std::shared_ptr<const engine::audio::AudioClip>>::write(
    std::shared_ptr<const engine::audio::AudioClip>& clip, const Value& v) {
  using engine::audio::AudioClip;
  if (v.missing()) {
    clip.reset();
    return;
  }
  if (const std::string* name = v.text()) {
    if (name->empty()) {
      clip.reset();
      return;
    }
    // Scene files are built with their scene's engine at work; its clip cache loads the clip.
    Engine* engine = Engine::current();
    if (!engine) throw Error("audio clip \"" + *name + "\" named with no engine at work to load it");
    clip = engine::audio::Audio::of(*engine).clip(*name);
    return;
  }
  auto* target = v.as<AudioClip>();
  if (!target) detail::conversionError(v, type());
  // Shares ownership with the clip's existing holders, which works because both factories put the
  // clip in a shared_ptr.
  clip = target->shared_from_this();
}

}  // namespace engine::reflect
