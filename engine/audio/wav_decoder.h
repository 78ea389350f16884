// Reading WAV files into clips.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"

namespace engine::audio {

// The most a WAV file may hold, the rates it may be recorded at, and the longest clip it may
// make: a runaway header can make no clip that fills the memory.
inline constexpr std::size_t maxWavBytes = std::size_t{64} << 20;
inline constexpr int minWavRate = 8000;
inline constexpr int maxWavRate = 192000;
inline constexpr double maxClipSeconds = 600;

// Decodes the bytes of a WAV file (PCM 8/16/24/32-bit, float, and the ADPCM kinds SDL reads;
// any channel count, more than two mixed down to stereo) into a clip in the mixing format.
// Samples that are no finite number (a float file may hold them) play as silence, and samples
// are kept within the nominal range -1 to 1. Returns
// nullptr with the reason in `error` when the bytes are not a readable WAV file, are more than
// maxWavBytes, have a rate outside minWavRate to maxWavRate, or last longer than maxClipSeconds.
std::shared_ptr<AudioClip> decodeWav(std::string_view bytes, std::string name, std::string& error);

}  // namespace engine::audio
