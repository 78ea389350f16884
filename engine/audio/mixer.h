// The mixer: every playing voice summed into the output, one block per frame.
//
// The mixer runs on the frame clock, not on the sound card's: each frame (Stage::Simulation) it
// renders the output from the previous frame's clock time up to this frame's, so where a clip is,
// whether it still plays and when it ends follow the engine's frames exactly, with or without a
// device. A voice started during frame N (at clock time t) is first heard in the block of frame
// N+1, which begins at t; a clip of length L therefore ends at t + L, in the first frame whose
// clock reaches t + L. The rendered blocks go to the sound device when there is one; the last
// block and its peak stay readable, which is how tests check what would be heard.
//
// Mixing allocates nothing: voices live in a fixed pool and blocks in a buffer made up front. With
// no voice playing a block costs next to nothing: the silence already in the buffer is reused.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/play_record.h"
#include "engine/core/object.h"

namespace engine::audio {

class AudioSource;
class AudioDevice;
class WavRecorder;

// 0 is no voice. An id names one voice; a slot's next voice gets a new one.
using VoiceId = std::uint64_t;

class Mixer {
 public:
  static constexpr int maxVoices = 64;
  // The most sample frames rendered in one block; a longer frame is rendered in several.
  static constexpr int maxBlockFrames = 8192;

  // The output begins at frame-clock time `clock` (seconds).
  explicit Mixer(double clock = 0);
  ~Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // Starts `clip` at frame-clock time `clock` (not before the output already rendered). The
  // owner's volume and pitch are read at every block and it hears of the voice's end; with no
  // owner the voice plays at volume × 1 and pitch 1. When all voices are busy the oldest one-shot
  // (or, failing that, the oldest voice) is cut. Returns 0 for a clip with no samples.
  // `frame` is the engine frame, for the record of a voice that is cut.
  VoiceId start(ClipPtr clip, AudioSource* owner, float volumeScale, bool loop, bool oneShot,
                double clock, long long frame);
  // Ends a voice at once; its owner is not called back (the caller knows).
  void stop(VoiceId voice);
  void pause(VoiceId voice, bool paused);
  bool active(VoiceId voice) const;
  bool paused(VoiceId voice) const;
  // Seconds into the voice's clip (at the mixing rate), 0 for a voice that is not active.
  double position(VoiceId voice) const;
  void seek(VoiceId voice, double seconds);
  int activeVoices() const;
  // Ends every voice of `owner` at once, without calling it back; returns how many.
  int stopAll(const AudioSource* owner);
  int voicesOf(const AudioSource* owner) const;

  // Renders the output up to frame-clock time `clock`; `frame` is the engine frame, for the
  // records of voices that end.
  void advanceTo(double clock, long long frame);

  // Scales everything; clamped to [0, 1].
  float masterVolume() const { return master_; }
  void masterVolume(float v);

  // The last block of the last advance (interleaved stereo, clamped to [-1, 1]); empty when the
  // last advance rendered nothing.
  std::span<const float> lastBlock() const { return {buffer_.data(), lastBlockFrames_ * 2}; }
  // The largest absolute sample of the whole last advance, before clamping.
  float lastPeak() const { return lastPeak_; }
  // Sample frames rendered since clock time 0 (the output's position on the frame clock).
  long long renderedFrames() const { return rendered_; }

  // Where blocks go as well; nullptr for none (silent). Not owned.
  void device(AudioDevice* device) { device_ = device; }
  AudioDevice* device() const { return device_; }
  // Where blocks are written as well; nullptr for none. Not owned.
  void recorder(WavRecorder* recorder) { recorder_ = recorder; }

 private:
  struct Voice {
    std::uint32_t generation = 0;
    bool active = false;
    bool paused = false;
    bool loop = false;
    bool oneShot = false;
    bool owned = false;
    ClipPtr clip;
    Handle<AudioSource> owner;
    float volumeScale = 1;
    double position = 0;      // in clip frames
    long long startAt = 0;    // output frame before which it is silent
    std::uint64_t order = 0;  // start order, for choosing what to cut
  };

  Voice* find(VoiceId voice);
  const Voice* find(VoiceId voice) const;
  VoiceId idOf(std::size_t slot) const;
  std::size_t freeSlot(long long frame);
  void release(Voice& v);
  void end(std::size_t slot, StopCause cause, double time, long long frame);
  bool anyVoice() const;
  void renderBlock(std::size_t frames, long long frame);
  void silentBlock(std::size_t frames);
  float* blockOf(std::size_t frames, bool voices);

  std::array<Voice, maxVoices> voices_;
  std::vector<float> buffer_;
  std::size_t lastBlockFrames_ = 0;
  std::size_t zeroFrames_ = 0;  // sample frames at the buffer's start known to be silence
  float lastPeak_ = 0;
  long long rendered_ = 0;
  std::uint64_t nextOrder_ = 1;
  float master_ = 1;
  AudioDevice* device_ = nullptr;
  WavRecorder* recorder_ = nullptr;
  bool warnedFull_ = false;
};

}  // namespace engine::audio
