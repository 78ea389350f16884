// The window's event pump: turns SDL's events into the input devices' events, keeps the screen
// size in step with the window, and applies the pointer lock.
//
// Screen points become pixels with the origin at the bottom left and y up. Fingers get small
// ids (0, 1, ...: the lowest free one when a finger lands) that stay the same while it is down;
// their phases come in the order SDL reports them. The gamepad is the most recently connected
// game controller: its left stick and buttons (triggers count as pressed past half way).
#pragma once

#include <cstdint>
#include <vector>

union SDL_Event;
struct _SDL_GameController;

namespace engine {
class Engine;
namespace input {
class Devices;
}
}  // namespace engine

namespace engine::platform {

class Window;

class EventPump {
 public:
  EventPump(Window& window, input::Devices& devices, Engine& engine);
  ~EventPump();
  EventPump(const EventPump&) = delete;
  EventPump& operator=(const EventPump&) = delete;

  // Handles every waiting event. False once the player asked to close the window.
  bool poll();
  // Handles one event (poll's work; tests feed events here).
  void handle(const SDL_Event& event);

  bool closeAsked() const { return closeAsked_; }
  // F3 flips the developer's frame-time readout.
  bool frameTimeShown() const { return frameTime_; }

 private:
  int fingerId(std::int64_t sdlFinger, bool landing);
  void releaseFinger(std::int64_t sdlFinger);
  void syncScreen();
  void applyPointerLock();

  Window& window_;
  input::Devices& devices_;
  Engine& engine_;
  struct Finger {
    std::int64_t sdl;
    int id;
    bool lifted;  // its id stays taken until the next poll, so it ends before a new finger has it
  };
  std::vector<Finger> fingers_;
  _SDL_GameController* controller_ = nullptr;
  int controllerId_ = -1;
  bool triggers_[2] = {false, false};
  bool relative_ = false;
  bool closeAsked_ = false;
  bool frameTime_ = false;
};

}  // namespace engine::platform
