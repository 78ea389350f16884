// Writes the mixed output to a WAV file (16-bit stereo at the mixing rate), so that a headless
// run can be listened to, or measured, afterwards.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace engine::audio {

class WavRecorder {
 public:
  // Opens (truncates) `path`; check ok() and error().
  explicit WavRecorder(const std::string& path);
  // Completes the header and closes the file.
  ~WavRecorder();
  WavRecorder(const WavRecorder&) = delete;
  WavRecorder& operator=(const WavRecorder&) = delete;

  bool ok() const { return file_ != nullptr; }
  const std::string& error() const { return error_; }
  // Appends interleaved stereo frames in [-1, 1]. Writes through a fixed buffer: no allocation.
  void write(const float* samples, std::size_t frames);
  long long frames() const { return frames_; }
  // Completes the header now (the file stays open for more).
  void flush();

 private:
  std::FILE* file_ = nullptr;
  std::string error_;
  long long frames_ = 0;
};

}  // namespace engine::audio
