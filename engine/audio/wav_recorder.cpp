/*
 * Streams float samples to disk as 16-bit PCM behind a 44-byte header. The constructor writes that
 * header with a data size of zero to reserve its place, write() appends samples and counts frames,
 * and flush() rewrites the header from that count. Until a flush, which the destructor also does,
 * the sizes in the file lag behind its samples.
 */
#include "engine/audio/wav_recorder.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/audio/format.h"

namespace engine::audio {

namespace {

void put16(unsigned char* p, std::uint16_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
}
// Lowest byte first on any machine, as RIFF requires: 0x1234 is stored as 34 12 00 00.
void put32(unsigned char* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

void header(unsigned char* h, long long frames) {
  // Ten stereo frames give 40 bytes and a RIFF size of 76. The cap keeps 36 + data within 32 bits.
  const std::uint32_t data = static_cast<std::uint32_t>(
      std::min<long long>(frames * mixChannels * 2, 0xffffffffLL - 36));
  std::memcpy(h, "RIFF", 4);
  put32(h + 4, 36 + data);
  std::memcpy(h + 8, "WAVEfmt ", 8);
  put32(h + 16, 16);
  put16(h + 20, 1);  // integer PCM
  put16(h + 22, mixChannels);
  put32(h + 24, mixRate);
  put32(h + 28, mixRate * mixChannels * 2);
  put16(h + 32, mixChannels * 2);
  put16(h + 34, 16);
  std::memcpy(h + 36, "data", 4);
  put32(h + 40, data);
}

}  // namespace

WavRecorder::WavRecorder(const std::string& path) {
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) {
    error_ = "cannot write " + path + ": " + std::strerror(errno);
    return;
  }
  unsigned char h[44];
  header(h, 0);
  std::fwrite(h, 1, sizeof h, file_);
}

WavRecorder::~WavRecorder() {
  if (!file_) return;
  flush();
  std::fclose(file_);
}

void WavRecorder::write(const float* samples, std::size_t frames) {
  if (!file_) return;
  unsigned char chunk[4096];
  std::size_t used = 0;
  for (std::size_t i = 0; i < frames * mixChannels; ++i) {
    const float x = std::clamp(samples[i], -1.0f, 1.0f);
    put16(chunk + used, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(x * 32767.0f))));
    used += 2;
    if (used == sizeof chunk) {
      std::fwrite(chunk, 1, used, file_);
      used = 0;
    }
  }
  if (used) std::fwrite(chunk, 1, used, file_);
  frames_ += static_cast<long long>(frames);
}

void WavRecorder::flush() {
  if (!file_) return;
  unsigned char h[44];
  header(h, frames_);
  // The old position is restored below, or the next write() would overwrite the first samples.
  const long at = std::ftell(file_);
  std::fseek(file_, 0, SEEK_SET);
  std::fwrite(h, 1, sizeof h, file_);
  std::fseek(file_, at, SEEK_SET);
  std::fflush(file_);
}

}  // namespace engine::audio
