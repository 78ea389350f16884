/*
 * Mixes the playing voices into stereo blocks and passes each block to the device and the
 * recorder, where present. Time is a count of sample frames, rendered_, which advanceTo() brings
 * up to the given clock block by block. Voices sit in reusable slots and are addressed by ids that
 * go stale when a slot is reused. An owner hears through voiceEnded() of a voice that ran out or
 * was cut; stop() and stopAll() release silently, leaving the records to the caller.
 */
#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/format.h"
#include "engine/audio/wav_recorder.h"
#include "engine/core/log.h"

namespace engine::audio {

namespace {
// Rounds instead of truncating, so that a clock slightly short of a frame still reaches it:
// 0.01666666 s is 799.99968 frames and counts as 800.
long long toFrames(double clock) { return std::llround(clock * mixRate); }
double toClock(long long frames) { return static_cast<double>(frames) / mixRate; }
}  // namespace

// Starts at the current clock, so the first advanceTo() does not render the time before the mixer
// existed.
Mixer::Mixer(double clock) : rendered_(toFrames(clock)) {}

Mixer::~Mixer() = default;

// The low 8 bits hold the slot plus one and the rest the generation: slot 2 in generation 5 gives
// 5 * 256 + 3 = 1283. Adding one keeps 0 free to mean no voice, and the layout holds for at most
// 255 slots.
VoiceId Mixer::idOf(std::size_t slot) const {
  return (static_cast<std::uint64_t>(voices_[slot].generation) << 8) | (slot + 1);
}

Mixer::Voice* Mixer::find(VoiceId voice) {
  return const_cast<Voice*>(static_cast<const Mixer*>(this)->find(voice));
}

const Mixer::Voice* Mixer::find(VoiceId voice) const {
  const std::size_t slot = static_cast<std::size_t>(voice & 0xff);
  if (slot == 0 || slot > voices_.size()) return nullptr;
  const Voice& v = voices_[slot - 1];
  // The comparison covers the generation, so an id from a slot's earlier voice finds nothing.
  if (!v.active || idOf(slot - 1) != voice) return nullptr;
  return &v;
}

// Takes the first idle slot. When all are busy it cuts the oldest one-shot, or the oldest voice if
// there are no one-shots, so own clips such as long loops outlast short effects. An index equal to
// voices_.size() means none found yet.
std::size_t Mixer::freeSlot(long long frame) {
  std::size_t oldest = voices_.size(), oldestShot = voices_.size();
  for (std::size_t i = 0; i < voices_.size(); ++i) {
    const Voice& v = voices_[i];
    if (!v.active) return i;
    if (oldest == voices_.size() || v.order < voices_[oldest].order) oldest = i;
    if (v.oneShot && (oldestShot == voices_.size() || v.order < voices_[oldestShot].order))
      oldestShot = i;
  }
  const std::size_t cut = oldestShot != voices_.size() ? oldestShot : oldest;
  if (!warnedFull_) {
    warnedFull_ = true;
    log::warning("audio: more than " + std::to_string(maxVoices) +
                 " sounds at once; the oldest is cut to make room");
  }
  end(cut, StopCause::Cut, toClock(rendered_), frame);
  return cut;
}

VoiceId Mixer::start(ClipPtr clip, AudioSource* owner, float volumeScale, bool loop, bool oneShot,
                     double clock, long long frame) {
  // An empty clip must not get a voice: its length of 0 would be the divisor when renderBlock()
  // wraps a loop.
  if (!clip || clip->frames() == 0) return 0;
  const std::size_t slot = freeSlot(frame);
  Voice& v = voices_[slot];
  ++v.generation;
  v.active = true;
  v.paused = false;
  v.loop = loop;
  v.oneShot = oneShot;
  // Remembers that there was a source, so that an owner handle gone empty can be told from a voice
  // started without one.
  v.owned = owner != nullptr;
  v.clip = std::move(clip);
  v.owner = Handle<AudioSource>(owner);
  v.volumeScale = std::max(0.0f, volumeScale);
  v.position = 0;
  // Sound already rendered cannot be added to, so a start in the past moves up to rendered_. A
  // later one waits: with rendered_ at 48000, a clock of 1.005 s gives 48240, 240 frames into the
  // next block.
  v.startAt = std::max(rendered_, toFrames(clock));
  v.order = nextOrder_++;
  return idOf(slot);
}

void Mixer::release(Voice& v) {
  v.active = false;
  v.clip.reset();
  v.owner.reset();
}

// The id and owner are read before release() clears the handle, and the voice is released before
// the callback, so the owner finds it inactive.
void Mixer::end(std::size_t slot, StopCause cause, double time, long long frame) {
  Voice& v = voices_[slot];
  const VoiceId id = idOf(slot);
  AudioSource* owner = v.owner.get();
  release(v);
  if (owner) owner->voiceEnded(id, cause, time, frame);
}

void Mixer::stop(VoiceId voice) {
  if (Voice* v = find(voice)) release(*v);
}

void Mixer::pause(VoiceId voice, bool paused) {
  if (Voice* v = find(voice)) v->paused = paused;
}

bool Mixer::active(VoiceId voice) const { return find(voice) != nullptr; }

bool Mixer::paused(VoiceId voice) const {
  const Voice* v = find(voice);
  return v && v->paused;
}

double Mixer::position(VoiceId voice) const {
  const Voice* v = find(voice);
  return v ? v->position / mixRate : 0;
}

void Mixer::seek(VoiceId voice, double seconds) {
  Voice* v = find(voice);
  if (!v) return;
  const double frames = static_cast<double>(v->clip->frames());
  // Stops at the last frame, so seeking to 5 s in a clip of 48000 frames lands on 47999 and the
  // clip ends by itself from there.
  v->position = std::clamp(seconds * mixRate, 0.0, std::max(0.0, frames - 1));
}

int Mixer::activeVoices() const {
  return static_cast<int>(
      std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.active; }));
}

int Mixer::stopAll(const AudioSource* owner) {
  int n = 0;
  for (Voice& v : voices_) {
    // The owned test keeps a null owner from matching voices that were started without a source.
    if (v.active && v.owned && v.owner.get() == owner) {
      release(v);
      ++n;
    }
  }
  return n;
}

int Mixer::voicesOf(const AudioSource* owner) const {
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [owner](const Voice& v) {
    return v.active && v.owned && v.owner.get() == owner;
  }));
}

void Mixer::masterVolume(float v) { master_ = std::clamp(v, 0.0f, 1.0f); }

// A clock that has not moved forward renders nothing but still resets the block size and peak.
// Afterwards lastPeak_ covers all blocks of this call, lastBlockFrames_ just the final one.
void Mixer::advanceTo(double clock, long long frame) {
  const long long target = toFrames(clock);
  lastBlockFrames_ = 0;
  lastPeak_ = 0;
  while (rendered_ < target) {
    const auto n =
        static_cast<std::size_t>(std::min<long long>(target - rendered_, maxBlockFrames));
    if (anyVoice())
      renderBlock(n, frame);
    else
      silentBlock(n);
    rendered_ += static_cast<long long>(n);
    lastBlockFrames_ = n;
  }
}

bool Mixer::anyVoice() const {
  return std::any_of(voices_.begin(), voices_.end(), [](const Voice& v) { return v.active; });
}

// The buffer is made at its full size for the first block with a voice, so that mixing
// allocates nothing from then on; until then (a run that plays no sound) it holds only the
// silence of the longest block so far, what it gains being zeros.
float* Mixer::blockOf(std::size_t n, bool voices) {
  const std::size_t size = (voices ? static_cast<std::size_t>(maxBlockFrames) : n) * mixChannels;
  if (buffer_.size() < size) buffer_.resize(size);
  return buffer_.data();
}

// With no voice the block is silence: the buffer is zeroed only where it is not zero already,
// and there is nothing to peak or clamp.
void Mixer::silentBlock(std::size_t n) {
  float* out = blockOf(n, false);
  if (zeroFrames_ < n) {
    std::fill(out + zeroFrames_ * 2, out + n * 2, 0.0f);
    zeroFrames_ = n;
  }
  if (device_) device_->submit(out, n);
  if (recorder_) recorder_->write(out, n);
}

void Mixer::renderBlock(std::size_t n, long long frame) {
  float* out = blockOf(n, true);
  std::fill(out, out + n * 2, 0.0f);
  // Sound is about to be mixed over the zeros, so the next silentBlock() has to clear the buffer
  // again.
  zeroFrames_ = 0;
  for (std::size_t slot = 0; slot < voices_.size(); ++slot) {
    Voice& v = voices_[slot];
    if (!v.active) continue;
    AudioSource* owner = v.owner.get();
    if (v.owned && !owner) {
      release(v);  // its source is gone; nobody is left to tell
      continue;
    }
    if (v.paused) continue;
    // Negative or 0 for a voice already under way, which then fills the block from its first
    // frame; a start beyond this block is left for a later one.
    const long long offset = v.startAt - rendered_;
    if (offset >= static_cast<long long>(n)) continue;
    const std::size_t from = offset > 0 ? static_cast<std::size_t>(offset) : 0;
    const float volume = master_ * v.volumeScale * (owner ? owner->mixVolume() : 1.0f);
    const double pitch = owner ? owner->mixPitch() : 1.0;
    const AudioClip& clip = *v.clip;
    const float* s = clip.samples().data();
    const std::size_t frames = clip.frames();
    const double length = static_cast<double>(frames);
    const bool stereo = clip.channels() == 2;
    // A source's own clip follows its loop flag as it changes; one-shots never loop.
    const bool loop = owner && !v.oneShot ? owner->loop : v.loop;
    double pos = v.position;
    std::size_t endedAt = n + 1;  // n + 1: still playing after this block
    for (std::size_t i = from; i < n; ++i) {
      if (pos >= length) {
        if (!loop) {
          endedAt = i;
          break;
        }
        // Keeps the fraction past the end so that loops do not drift: position 100.5 in a
        // 100-frame clip continues at 0.5.
        pos = std::fmod(pos, length);
      }
      const auto a = static_cast<std::size_t>(pos);
      // After the last frame a loop blends into the first one, for a smooth join, while other
      // sounds hold the last.
      const std::size_t b = a + 1 < frames ? a + 1 : (loop ? 0 : a);
      const float t = static_cast<float>(pos - static_cast<double>(a));
      float left, right;
      if (stereo) {
        left = s[2 * a] + (s[2 * b] - s[2 * a]) * t;
        right = s[2 * a + 1] + (s[2 * b + 1] - s[2 * a + 1]) * t;
      } else {
        left = right = s[a] + (s[b] - s[a]) * t;
      }
      out[2 * i] += left * volume;
      out[2 * i + 1] += right * volume;
      pos += pitch;
    }
    // Catches a clip that runs out exactly with the block. An 800-frame clip at pitch 1 in an
    // 800-frame block reaches position 800 after the last pass, and without this its end would be
    // reported a block late.
    if (endedAt == n + 1 && pos >= length) {
      if (loop)
        pos = std::fmod(pos, length);
      else
        endedAt = n;
    }
    v.position = pos;
    if (endedAt <= n)
      end(slot, StopCause::Ended, toClock(rendered_ + static_cast<long long>(endedAt)), frame);
  }
  float peak = lastPeak_;
  for (std::size_t i = 0; i < n * 2; ++i) {
    // Measured before clamping, so a peak above 1 shows that the mix was too loud and got clipped.
    peak = std::max(peak, std::fabs(out[i]));
    out[i] = std::clamp(out[i], -1.0f, 1.0f);
  }
  lastPeak_ = peak;
  if (device_) device_->submit(out, n);
  if (recorder_) recorder_->write(out, n);
}

}  // namespace engine::audio
