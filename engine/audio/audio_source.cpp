/*
 * Plays sound for one component by starting voices in the mixer, and logs each play. A play is
 * recorded first, then given the voice id that the mixer returns; own_ keeps the id for the
 * source's own clip, with 0 for none. Records are closed from two sides: the source closes them
 * when it stops a voice itself, because the mixer's stop calls report nothing back, and the mixer
 * calls voiceEnded() when a voice runs out or is cut.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine::audio {

const char* stopCauseName(StopCause cause) {
  switch (cause) {
    case StopCause::None: return "playing";
    case StopCause::Ended: return "ended";
    case StopCause::Stopped: return "stopped";
    case StopCause::Restarted: return "restarted";
    case StopCause::Disabled: return "disabled";
    case StopCause::Destroyed: return "destroyed";
    case StopCause::Missing: return "missing";
    case StopCause::Cut: return "cut";
  }
  return "?";
}

// Looks the service up without attaching one, so that queries and stops do not create it; Play()
// and PlayOneShot() go through Audio::of(), which does.
Mixer* AudioSource::mixer() const {
  Audio* audio = engine().service<Audio>();
  return audio ? &audio->mixer() : nullptr;
}

float AudioSource::mixVolume() const { return std::clamp(volume, 0.0f, 1.0f); }
// At pitch 0 the voice's position stands still, so it stays active until it is stopped or cut.
double AudioSource::mixPitch() const { return std::clamp(pitch, 0.0f, 4.0f); }

// Adding to the deque leaves references to other entries valid, so the caller can fill in the
// voice id through the returned one after the mixer has started the sound.
PlayRecord& AudioSource::record(const ClipPtr& sound, bool oneShot, float scale) {
  PlayRecord r;
  r.clip = sound ? sound->name() : std::string();
  r.oneShot = oneShot;
  r.volumeScale = scale;
  r.startTime = engine().time().unscaledNow;
  r.startFrame = engine().time().frame;
  if (plays_.size() >= recordLimit) plays_.pop_front();
  plays_.push_back(std::move(r));
  ++playCount_;
  return plays_.back();
}

void AudioSource::finish(PlayRecord& r, StopCause cause, double time, long long frame) {
  r.stopCause = cause;
  r.stopTime = time;
  r.stopFrame = frame;
}

void AudioSource::Play() {
  if (!activeAndEnabled()) {
    log::warning("audio: " + describe() + " is disabled or inactive; Play() does nothing");
    return;
  }
  Mixer& m = Audio::of(engine()).mixer();
  const Time& t = engine().time();
  // The old voice is stopped before the new one starts, which frees its slot, and its record is
  // closed here because Mixer::stop() does not call voiceEnded().
  if (own_) {
    m.stop(own_);
    for (auto& r : plays_)
      if (r.voice == own_ && r.playing()) finish(r, StopCause::Restarted, t.unscaledNow, t.frame);
    own_ = 0;
  }
  PlayRecord& r = record(clip, false, 1);
  if (!clip && !warnedNoClip_) {
    warnedNoClip_ = true;
    log::warning("audio: " + describe() + " has no clip to play");
  }
  // The mixer returns 0 for a null or empty clip, and the play then closes at the moment it began.
  // The scale is 1 because the mixer reads the source's volume itself for every block.
  own_ = m.start(clip, this, 1, loop, false, t.unscaledNow, t.frame);
  r.voice = own_;
  if (!own_) finish(r, StopCause::Missing, t.unscaledNow, t.frame);
}

void AudioSource::PlayOneShot(ClipPtr oneShot, float volumeScale) {
  if (!activeAndEnabled()) {
    log::warning("audio: " + describe() + " is disabled or inactive; PlayOneShot() does nothing");
    return;
  }
  Mixer& m = Audio::of(engine()).mixer();
  const Time& t = engine().time();
  if (!oneShot && !warnedNoClip_) {
    warnedNoClip_ = true;
    log::warning("audio: " + describe() + " was given no clip to play once");
  }
  const float scale = std::max(0.0f, volumeScale);
  // Recorded before the clip is moved into the mixer, since the record copies its name.
  PlayRecord& r = record(oneShot, true, scale);
  r.voice = m.start(std::move(oneShot), this, scale, false, true, t.unscaledNow, t.frame);
  if (!r.voice) finish(r, StopCause::Missing, t.unscaledNow, t.frame);
}

// Also ends a paused clip, as a paused voice keeps its id in own_.
void AudioSource::Stop() {
  if (!own_) return;
  if (Mixer* m = mixer()) m->stop(own_);
  const Time& t = engine().time();
  for (auto& r : plays_)
    if (r.voice == own_ && r.playing()) finish(r, StopCause::Stopped, t.unscaledNow, t.frame);
  own_ = 0;
}

void AudioSource::Pause() {
  if (Mixer* m = mixer(); m && own_) m->pause(own_, true);
}

void AudioSource::Resume() {
  if (Mixer* m = mixer(); m && own_) m->pause(own_, false);
}

bool AudioSource::isPlaying() const {
  Mixer* m = mixer();
  return m && own_ && m->active(own_) && !m->paused(own_);
}

bool AudioSource::isPaused() const {
  Mixer* m = mixer();
  return m && own_ && m->paused(own_);
}

double AudioSource::time() const {
  Mixer* m = mixer();
  return m && own_ ? m->position(own_) : 0;
}

// Without a started own clip the new time is dropped, not kept for the next Play().
void AudioSource::time(double seconds) {
  if (Mixer* m = mixer(); m && own_) m->seek(own_, seconds);
}

int AudioSource::voicesPlaying() const {
  Mixer* m = mixer();
  if (!m) return 0;
  return m->voicesOf(this);
}

// Called by the mixer once it has released the voice. A one-shot's id differs from own_, so its
// end leaves the own clip alone. The record may already have dropped off the front of plays_, and
// then there is nothing to close.
void AudioSource::voiceEnded(VoiceId voice, StopCause cause, double time, long long frame) {
  if (voice == own_) own_ = 0;
  for (auto it = plays_.rbegin(); it != plays_.rend(); ++it) {
    if (it->voice == voice && it->playing()) {
      finish(*it, cause, time, frame);
      return;
    }
  }
}

// Closes one-shots as well as the own clip. A second call finds no open record, so when a source
// is disabled and then destroyed the cause stays Disabled.
void AudioSource::stopAll(StopCause cause) {
  if (Mixer* m = mixer()) m->stopAll(this);
  const Time& t = engine().time();
  for (auto& r : plays_)
    if (r.playing()) finish(r, cause, t.unscaledNow, t.frame);
  own_ = 0;
}

// Tests the clip first so that a source without one stays quiet here instead of logging Play()'s
// warning.
void AudioSource::onEnable() {
  if (playOnEnable && clip) Play();
}

void AudioSource::onDisable() { stopAll(StopCause::Disabled); }

void AudioSource::onDestroy() { stopAll(StopCause::Destroyed); }

namespace {

// Naming ClipPtr as the argument list picks the one-argument PlayOneShot(), so calls through the
// member model play at scale 1.
const bool registered = [] {
  reflect::Class<AudioSource>("AudioSource")
      .module("engine")
      .base<Behaviour>()
      .field("clip", &AudioSource::clip)
      .field("volume", &AudioSource::volume)
      .field("pitch", &AudioSource::pitch)
      .field("loop", &AudioSource::loop)
      .field("playOnEnable", &AudioSource::playOnEnable)
      .property("isPlaying", &AudioSource::isPlaying)
      .property("time", &AudioSource::time, &AudioSource::time)
      .method("Play", &AudioSource::Play)
      .method("Stop", &AudioSource::Stop)
      .method("Pause", &AudioSource::Pause)
      .method("Resume", &AudioSource::Resume)
      .method<ClipPtr>("PlayOneShot", &AudioSource::PlayOneShot);
  return true;
}();

}  // namespace
}  // namespace engine::audio
