// The sound device: SDL2 audio, fed by the mixer on the main thread through SDL's queue.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace engine::audio {

class AudioDevice {
 public:
  // Opens the default output in the mixing format. SDL does not fall back by itself when its
  // first driver fails (ALSA with no card, for one), so on failure this retries with SDL's
  // "dummy" driver, which accepts sound and discards it. Logs which driver it got, or why none
  // opened, and then returns nullptr.
  static std::unique_ptr<AudioDevice> open();
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // The SDL driver in use ("alsa", "pulseaudio", "dummy", "disk", ...).
  const std::string& driver() const { return driver_; }
  // Queues interleaved stereo frames. Keeps the queue short: when the device lags more than a
  // fraction of a second behind the frame clock the block is dropped rather than let the delay grow.
  void submit(const float* samples, std::size_t frames);
  std::uint32_t queuedFrames() const;
  // Sample frames queued so far (the silent lead-in not counted), and blocks dropped because the
  // queue was full.
  long long submitted() const { return submitted_; }
  long long dropped() const { return dropped_; }

 private:
  AudioDevice(std::uint32_t id, std::string driver) : id_(id), driver_(std::move(driver)) {}
  std::uint32_t id_;
  std::string driver_;
  long long submitted_ = 0;
  long long dropped_ = 0;
};

}  // namespace engine::audio
