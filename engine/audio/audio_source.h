// A sound source: plays its clip, and one-shots of any clip, through its engine's mixer.
//
// An enabled source on an active object sounds; disabling it (or deactivating its object) stops
// everything it plays, and enabling it again starts its clip from the beginning when
// `playOnEnable` is set. One-shots overlap each other and the source's own clip; Stop(), Pause()
// and Resume() act on the own clip only. Volume and pitch are read while sound plays, so a change
// is heard at once, one-shots included.
//
// Each source keeps a record of what it played (plays()), which is how tests and the headless
// run see sound: clip, start, one-shot or not, and when and why it stopped.
#pragma once

#include <cstddef>
#include <deque>

#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer.h"
#include "engine/audio/play_record.h"
#include "engine/core/component.h"

namespace engine::audio {

class AudioSource : public Behaviour {
 public:
  // The source's own clip.
  ClipPtr clip;
  // 0 to 1 (values outside are clamped when mixed).
  float volume = 1;
  // Playback rate: 1 is as recorded, 2 an octave up and twice as fast; clamped to [0, 4].
  float pitch = 1;
  // Read while the clip plays: clearing it lets the current round finish.
  bool loop = false;
  // Start the clip whenever the source becomes enabled on an active object (on creation too).
  bool playOnEnable = true;

  // Starts the clip from the beginning (again, if it plays). A source that is disabled, or on
  // an inactive object, does not play: the call is logged as a warning and ignored.
  void Play();
  // Stops the clip; one-shots go on.
  void Stop();
  // Holds the clip where it is; Resume() (or Play(), from the beginning) carries on.
  void Pause();
  void Resume();
  // Plays `oneShot` once over whatever plays, at volume × volumeScale; never loops.
  void PlayOneShot(ClipPtr oneShot, float volumeScale);
  void PlayOneShot(ClipPtr oneShot) { PlayOneShot(std::move(oneShot), 1.0f); }

  // The own clip plays (it is started and not paused).
  bool isPlaying() const;
  bool isPaused() const;
  // Seconds into the own clip (0 when it does not play); setting it seeks.
  double time() const;
  void time(double seconds);

  // What it played, oldest first; the oldest entries go past `recordLimit`.
  static constexpr std::size_t recordLimit = 1024;
  const std::deque<PlayRecord>& plays() const { return plays_; }
  // Every play ever started, including those that fell off plays().
  long long playCount() const { return playCount_; }
  // How many of its sounds (own clip and one-shots) are playing now.
  int voicesPlaying() const;

 protected:
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  friend class Mixer;
  float mixVolume() const;
  double mixPitch() const;
  void voiceEnded(VoiceId voice, StopCause cause, double time, long long frame);

  PlayRecord& record(const ClipPtr& sound, bool oneShot, float scale);
  void finish(PlayRecord& r, StopCause cause, double time, long long frame);
  void stopAll(StopCause cause);
  Mixer* mixer() const;

  VoiceId own_ = 0;
  std::deque<PlayRecord> plays_;
  long long playCount_ = 0;
  bool warnedNoClip_ = false;
};

}  // namespace engine::audio
