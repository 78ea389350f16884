#include "engine/audio/wav_decoder.h"

#include "engine/sdl/sdl.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/resources.h"

namespace engine::audio {
namespace {

std::uint32_t le32(const std::string& b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

void setLe32(std::string& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i));
}

// SDL sets aside what a chunk's header claims before it reads the chunk, so a few bytes could ask
// for gigabytes. Every length that claims more than the file holds is cut to what it holds (a
// file cut short plays as far as it goes, as SDL reads it).
std::string withHonestLengths(std::string_view bytes) {
  std::string b(bytes);
  if (le32(b, 4) > b.size() - 8) setLe32(b, 4, static_cast<std::uint32_t>(b.size() - 8));
  for (std::size_t at = 12; at + 8 <= b.size();) {
    const std::size_t left = b.size() - (at + 8);
    std::size_t length = le32(b, at + 4);
    if (length > left) {
      setLe32(b, at + 4, static_cast<std::uint32_t>(left));
      break;
    }
    at += 8 + length + (length & 1);
  }
  return b;
}

}  // namespace

using sdl::SDL;

std::shared_ptr<AudioClip> decodeWav(std::string_view bytes, std::string name, std::string& error) {
  if (bytes.empty()) {
    error = "the file is empty";
    return nullptr;
  }
  if (bytes.size() > maxWavBytes) {
    error = "it holds more than " + byteSize(maxWavBytes) + ", the most a clip file may hold";
    return nullptr;
  }
  // Only a file that begins as a WAV file does: SDL would look for its chunks elsewhere too, with
  // lengths that nothing here has checked.
  if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
    error = "not a WAV file: it does not begin with \"RIFF\" and \"WAVE\"";
    return nullptr;
  }
  if (!sdl::load(&error)) return nullptr;
  const std::string honest = withHonestLengths(bytes);
  SDL_RWops* rw = SDL.RWFromConstMem(honest.data(), static_cast<int>(honest.size()));
  if (!rw) {
    error = SDL.GetError();
    return nullptr;
  }
  SDL_AudioSpec have{};
  Uint8* data = nullptr;
  Uint32 length = 0;
  if (!SDL.LoadWAV_RW(rw, 1, &have, &data, &length)) {
    error = SDL.GetError();
    return nullptr;
  }
  if (have.freq < minWavRate || have.freq > maxWavRate) {
    SDL.FreeWAV(data);
    error = "a rate of " + std::to_string(have.freq) + " Hz; clips are recorded at " +
            std::to_string(minWavRate) + " to " + std::to_string(maxWavRate) + " Hz";
    return nullptr;
  }
  const int frameBytes = SDL_AUDIO_BITSIZE(have.format) / 8 * std::max<int>(have.channels, 1);
  if (frameBytes > 0 && static_cast<double>(length) / frameBytes / have.freq > maxClipSeconds) {
    SDL.FreeWAV(data);
    error = "it lasts longer than " + std::to_string(static_cast<int>(maxClipSeconds)) +
            " s, the longest a clip may be";
    return nullptr;
  }
  const int channels = have.channels >= 2 ? 2 : 1;
  SDL_AudioCVT cvt;
  if (SDL.BuildAudioCVT(&cvt, have.format, have.channels, have.freq, AUDIO_F32SYS,
                        static_cast<Uint8>(channels), have.freq) < 0) {
    error = SDL.GetError();
    SDL.FreeWAV(data);
    return nullptr;
  }
  // SDL converts in place in a buffer that may need to grow by len_mult.
  std::vector<Uint8> work(static_cast<std::size_t>(length) * static_cast<std::size_t>(cvt.len_mult));
  if (length) std::memcpy(work.data(), data, length);
  SDL.FreeWAV(data);
  std::size_t converted = length;
  if (cvt.needed) {
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (SDL.ConvertAudio(&cvt) < 0) {
      error = SDL.GetError();
      return nullptr;
    }
    converted = static_cast<std::size_t>(cvt.len_cvt);
  }
  std::vector<float> samples(converted / sizeof(float));
  if (!samples.empty()) std::memcpy(samples.data(), work.data(), samples.size() * sizeof(float));
  // Float files may hold anything: what is no number is silence, and the rest is kept within the
  // nominal range, so that neither resampling nor mixing can run out of range.
  for (float& s : samples) s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
  return AudioClip::fromSamples(std::move(name), have.freq, channels, samples);
}

}  // namespace engine::audio
