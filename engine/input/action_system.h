// The input of one engine: its devices, and the driver of the input actions that are enabled on
// it.
//
// attach(engine) makes both as engine services. Each frame the devices update at the engine's
// input step, then every action enabled on this system reads its controls on these devices at
// the action step.
//
// An action is enabled on the action system of the engine at work (Engine::current()) when
// enable() is called: in the game that is always inside the engine's own calls (a start-up hook,
// a scene-loaded handler, a component). It reads that engine's devices and answers "this frame"
// by that engine's frames until it is disabled, or until the engine shuts down, which disables it.
// So two engines in one process never drive each other's actions.
//
//   engine::input::attach(engine, {1920, 1080});
//   auto& devices = *engine.service<engine::input::Devices>();
#pragma once

#include <cstddef>
#include <glm/vec2.hpp>
#include <vector>

namespace engine {
class Engine;
}

namespace engine::input {

class Devices;
class InputAction;

class ActionSystem {
 public:
  // Made by attach(); reads `devices`, which must outlive it.
  explicit ActionSystem(Devices& devices);
  // Disables every action still enabled on it, in the order they were enabled (in-progress ones
  // hear canceled).
  ~ActionSystem();
  ActionSystem(const ActionSystem&) = delete;
  ActionSystem& operator=(const ActionSystem&) = delete;

  // One update of every action enabled on this system at `now` unscaled seconds; `frame` is
  // what polling compares "this frame" with. attach() runs it at the action step with the
  // engine's unscaled time and frame count.
  void update(double now, long long frame);

  Devices& devices() const { return *devices_; }
  // The frame and time of the latest update (0 before the first).
  long long frame() const { return frame_; }
  double now() const { return now_; }
  // Actions enabled on this system.
  std::size_t enabledCount() const;

 private:
  friend class InputAction;
  void join(InputAction& action);
  void leave(InputAction& action);

  Devices* devices_;
  long long frame_ = 0;
  double now_ = 0;
  // In the order they were enabled. While an update walks the list, an action that leaves
  // leaves a nullptr behind (compacted afterwards) and one that joins waits for the next update.
  std::vector<InputAction*> enabled_;
  int walking_ = 0;
  bool holes_ = false;
};

// Sets up input for `engine`, once (later calls return the same devices; the first call's screen
// size stands, Devices::screenSize changes it): its Devices, updated at Stage::Input, and its
// ActionSystem, at Stage::Actions. Both are services of the engine.
Devices& attach(Engine& engine, glm::vec2 screenSize = {1920, 1080});

}  // namespace engine::input
