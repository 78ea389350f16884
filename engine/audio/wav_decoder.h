// Reading WAV files into clips.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"

namespace engine::audio {

// Decodes the bytes of a WAV file (PCM 8/16/24/32-bit, float, and the ADPCM kinds SDL reads;
// any channel count, more than two mixed down to stereo) into a clip in the mixing format.
// Returns nullptr with the reason in `error` when the bytes are not a readable WAV file.
std::shared_ptr<AudioClip> decodeWav(std::string_view bytes, std::string name, std::string& error);

}  // namespace engine::audio
