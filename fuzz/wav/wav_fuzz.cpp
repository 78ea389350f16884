// Sound clips are WAV files of the resource folder: any bytes must give a clip in the mixing
// format (one or two channels, whole frames, finite samples, no longer than the longest clip) or
// a reason, never a crash or a clip that fills the memory.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/audio/format.h"
#include "engine/audio/wav_decoder.h"

namespace {

[[noreturn]] void broken(const char* what) {
  std::fprintf(stderr, "wav clips: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  const auto clip = engine::audio::decodeWav(
      std::string_view(reinterpret_cast<const char*>(data), size), "fuzz", error);
  if (!clip) {
    if (error.empty()) broken("a refusal without a reason");
    return 0;
  }
  if (clip->channels() != 1 && clip->channels() != 2)
    broken("a clip of neither one nor two channels");
  if (clip->samples().size() % static_cast<std::size_t>(clip->channels()) != 0)
    broken("a half frame");
  if (clip->length() > engine::audio::maxClipSeconds + 1) broken("a clip longer than the longest");
  for (float s : clip->samples())
    if (!std::isfinite(s)) broken("a sample that is not finite");
  return 0;
}
