// The per-engine driver of input actions: once per frame, at the engine's action step (after the
// devices' input step), every enabled action reads its controls on the given devices.
//
// The caller owns it, like the devices: make one per engine, attach it, and let its destructor
// detach it. Actions are not tied to a system: every attached system updates every enabled
// action, and the current one (made last) answers "this frame" for polling and gives the devices
// that an action reads when it is enabled. So run one system at a time, as one engine runs.
//
//   engine::input::Devices devices;
//   engine::input::ActionSystem actions(devices);
//   devices.attach(engine);  // the input step: device events of the frame
//   actions.attach(engine);  // the action step, right after it
#pragma once

#include <cstddef>

namespace engine {
class Engine;
}

namespace engine::input {

class Devices;
class InputAction;

class ActionSystem {
 public:
  explicit ActionSystem(Devices& devices);
  ~ActionSystem();
  ActionSystem(const ActionSystem&) = delete;
  ActionSystem& operator=(const ActionSystem&) = delete;

  // The system made last that still exists, or nullptr.
  static ActionSystem* current();

  // Updates the actions at Stage::Actions of `engine` each frame, with its unscaled time and
  // frame count. Detached again by the destructor while the engine exists.
  void attach(Engine& engine);
  void detach();

  // One update of every enabled action at `now` unscaled seconds; `frame` is what polling
  // compares "this frame" with. attach() calls it with the engine's time.
  void update(double now, long long frame);

  Devices& devices() const { return *devices_; }
  // The frame and time of the latest update (0 before the first).
  long long frame() const { return frame_; }
  double now() const { return now_; }

  static std::size_t enabledCount();

 private:
  Devices* devices_;
  Engine* engine_ = nullptr;
  int systemId_ = 0;
  long long frame_ = 0;
  double now_ = 0;
};

namespace detail {
// The enabled actions, in the order they were enabled; kept by InputAction.
void actionEnabled(InputAction& action);
void actionDisabled(InputAction& action);
}  // namespace detail

}  // namespace engine::input
