#include "engine/audio/audio_device.h"

#include "engine/sdl/sdl.h"

#include <vector>

#include "engine/audio/format.h"
#include "engine/core/log.h"

namespace engine::audio {

using sdl::SDL;

namespace {

// Devices of this process that are open. Switching SDL's driver closes every device, so the
// fallback to the dummy driver is taken only while none is open.
int openDevices = 0;

// Ahead of the device by this much at most; more is dropped.
constexpr std::uint32_t maxQueuedFrames = mixRate / 4;
// Silence queued at the start so that an uneven first frame does not starve the device.
constexpr std::size_t leadFrames = mixRate / 20;

SDL_AudioDeviceID openOutput() {
  SDL_AudioSpec want{};
  want.freq = mixRate;
  want.format = AUDIO_F32SYS;
  want.channels = mixChannels;
  want.samples = 1024;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the hardware takes.
  return SDL.OpenAudioDevice(nullptr, 0, &want, &have, 0);
}

std::string currentDriver() {
  const char* d = SDL.GetCurrentAudioDriver();
  return d ? d : "";
}

}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::open() {
  if (std::string why; !sdl::load(&why)) {
    log::warning("audio: " + why + "; sound is silent");
    return nullptr;
  }
  if (SDL.InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log::warning(std::string("audio: SDL audio cannot start: ") + SDL.GetError() + "; sound is silent");
    return nullptr;
  }
  SDL_AudioDeviceID id = openOutput();
  if (!id) {
    const std::string first = currentDriver();
    const std::string why = SDL.GetError();
    if (openDevices > 0 || first == "dummy") {
      log::warning("audio: cannot open a sound device on the " + first + " driver (" + why +
                   "); sound is silent");
      SDL.QuitSubSystem(SDL_INIT_AUDIO);
      return nullptr;
    }
    log::warning("audio: cannot open a sound device on the " + first + " driver (" + why +
                 "); retrying with the dummy driver");
    if (SDL.AudioInit("dummy") == 0) id = openOutput();
    if (!id) {
      log::warning(std::string("audio: the dummy driver failed too (") + SDL.GetError() + "); sound is silent");
      SDL.QuitSubSystem(SDL_INIT_AUDIO);
      return nullptr;
    }
  }
  auto device = std::unique_ptr<AudioDevice>(new AudioDevice(id, currentDriver()));
  ++openDevices;
  log::info("audio: sound device open on the " + device->driver() + " driver, " +
            std::to_string(mixRate) + " Hz stereo");
  std::vector<float> lead(leadFrames * mixChannels, 0.0f);
  SDL.QueueAudio(id, lead.data(), static_cast<Uint32>(lead.size() * sizeof(float)));
  SDL.PauseAudioDevice(id, 0);
  return device;
}

AudioDevice::~AudioDevice() {
  SDL.CloseAudioDevice(id_);
  --openDevices;
  SDL.QuitSubSystem(SDL_INIT_AUDIO);
}

std::uint32_t AudioDevice::queuedFrames() const {
  return SDL.GetQueuedAudioSize(id_) / (sizeof(float) * mixChannels);
}

void AudioDevice::submit(const float* samples, std::size_t frames) {
  if (queuedFrames() > maxQueuedFrames) {
    ++dropped_;
    return;
  }
  if (SDL.QueueAudio(id_, samples, static_cast<Uint32>(frames * mixChannels * sizeof(float))) == 0)
    submitted_ += static_cast<long long>(frames);
}

}  // namespace engine::audio
