/*
 * Turns the bytes of a WAV file held in memory into a clip of float samples. SDL parses the file
 * and converts it to native floats in one or two channels, then AudioClip::fromSamples builds the
 * clip, told the file's own rate. When an SDL step fails, its reason goes into `error` and the
 * result is nullptr.
 */
#include "engine/audio/wav_decoder.h"

#include "engine/sdl/sdl.h"

#include <cstring>
#include <vector>

namespace engine::audio {

using sdl::SDL;

std::shared_ptr<AudioClip> decodeWav(std::string_view bytes, std::string name, std::string& error) {
  if (bytes.empty()) {
    error = "the file is empty";
    return nullptr;
  }
  if (!sdl::load(&error)) return nullptr;
  SDL_RWops* rw = SDL.RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) {
    error = SDL.GetError();
    return nullptr;
  }
  SDL_AudioSpec have{};
  Uint8* data = nullptr;
  Uint32 length = 0;
  // The 1 makes SDL close `rw` even when loading fails, so no path here closes it.
  if (!SDL.LoadWAV_RW(rw, 1, &have, &data, &length)) {
    error = SDL.GetError();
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
    // The size may have changed: 1000 bytes of 16-bit mono become 2000, hence 500 floats below.
    converted = static_cast<std::size_t>(cvt.len_cvt);
  }
  std::vector<float> samples(converted / sizeof(float));
  if (!samples.empty()) std::memcpy(samples.data(), work.data(), samples.size() * sizeof(float));
  return AudioClip::fromSamples(std::move(name), have.freq, channels, samples);
}

}  // namespace engine::audio
