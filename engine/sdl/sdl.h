// SDL2, opened when a window, a sound device or a WAV file first needs it. The headless game never
// does, so it starts without the dynamic loader mapping and binding SDL and the forty-odd
// libraries SDL brings (X11, Wayland, ALSA, PulseAudio, D-Bus, ...), which cost more than the rest
// of a headless start-up together.
//
// SDL's headers give the types and constants; the functions come through the table `SDL`, filled
// by load(): `SDL.CreateWindow(...)` where one would write `SDL_CreateWindow(...)`. Nothing links
// against SDL, so calling `SDL_...` directly does not link. The entry points (the window, the sound
// device, the WAV decoder) call load() first; everything they lead to may then use the table.
#pragma once

#include <SDL.h>

#include <string>

namespace engine::sdl {

// X(name without the SDL_ prefix)
#define LAMPLIGHT_SDL_FUNCTIONS(X) \
  X(GetError)                      \
  X(SetHint)                       \
  X(SetHintWithPriority)           \
  X(InitSubSystem)                 \
  X(QuitSubSystem)                 \
  X(PollEvent)                     \
  X(CreateWindow)                  \
  X(DestroyWindow)                 \
  X(GetWindowSize)                 \
  X(GetWindowFlags)                \
  X(SetWindowFullscreen)           \
  X(SetRelativeMouseMode)          \
  X(GL_SetAttribute)               \
  X(GL_ResetAttributes)            \
  X(GL_CreateContext)              \
  X(GL_DeleteContext)              \
  X(GL_MakeCurrent)                \
  X(GL_SetSwapInterval)            \
  X(GL_GetDrawableSize)            \
  X(GL_SwapWindow)                 \
  X(GL_GetProcAddress)             \
  X(NumJoysticks)                  \
  X(IsGameController)              \
  X(GameControllerOpen)            \
  X(GameControllerClose)           \
  X(GameControllerGetAxis)         \
  X(GameControllerGetJoystick)     \
  X(JoystickInstanceID)            \
  X(AudioInit)                     \
  X(GetCurrentAudioDriver)         \
  X(OpenAudioDevice)               \
  X(CloseAudioDevice)              \
  X(PauseAudioDevice)              \
  X(QueueAudio)                    \
  X(GetQueuedAudioSize)            \
  X(RWFromConstMem)                \
  X(LoadWAV_RW)                    \
  X(FreeWAV)                       \
  X(BuildAudioCVT)                 \
  X(ConvertAudio)

struct Library {
#define LAMPLIGHT_SDL_MEMBER(name) decltype(&::SDL_##name) name = nullptr;
  LAMPLIGHT_SDL_FUNCTIONS(LAMPLIGHT_SDL_MEMBER)
#undef LAMPLIGHT_SDL_MEMBER
};

// The table; its entries are null until load() has succeeded.
extern Library SDL;

// Opens SDL2 and fills the table, once per process (later calls return the first answer). False
// when the library or one of its functions cannot be found; `error` (when given) then says why.
bool load(std::string* error = nullptr);

}  // namespace engine::sdl
