// What a source played: one entry per Play() and per one-shot, kept by the source.
#pragma once

#include <cstdint>
#include <string>

namespace engine::audio {

// Why a sound stopped. `None` while it is still playing (or paused).
enum class StopCause {
  None,
  Ended,      // a clip that does not loop reached its end
  Stopped,    // Stop()
  Restarted,  // Play() again while it played
  Disabled,   // the source was disabled or its object deactivated
  Destroyed,  // the source was destroyed
  Missing,    // the clip could not be loaded (or had no samples): nothing was heard
  Cut,        // the mixer ran out of voices and cut it
};

const char* stopCauseName(StopCause cause);

// Times are on the frame clock of the engine (unscaled seconds since the first frame began, the
// clock that sound follows; a paused game does not pause sound), frames are engine frames.
struct PlayRecord {
  std::string clip;        // the clip's name; "" when there was no clip
  bool oneShot = false;
  float volumeScale = 1;   // the one-shot's scale; 1 for the source's own clip
  double startTime = 0;
  long long startFrame = 0;
  StopCause stopCause = StopCause::None;
  double stopTime = -1;    // -1 while playing; for Ended, the exact moment the clip ran out
  long long stopFrame = -1;
  std::uint64_t voice = 0;  // the mixer's voice; 0 when nothing was heard

  bool playing() const { return stopCause == StopCause::None; }
};

}  // namespace engine::audio
