// The base of on-screen controls: a behaviour with a control path that writes values into the
// device control the path names, so that actions bound to that control see them as device input.
//
// Values go into its engine's Devices as device events, so they are seen from the next device
// update on, like any other input of the frame. By control:
//  - a button ("<Keyboard>/f", "<Mouse>/leftButton", "<Gamepad>/start"): pressed while the sent
//    value (a vector's length) is at or above the press point 0.5, released below it;
//  - "<Gamepad>/leftStick": the stick takes the value and keeps it until the next send;
//  - "<Mouse>/delta": a movement of that size, which moves the pointer's position too as a real
//    movement does (the mouse's movement falls back to zero in every frame without one, so
//    nothing needs releasing);
//  - "<Mouse>/position": places the pointer there.
// When the component is disabled (or destroyed, or its path changes) what it holds is released:
// a button it pressed goes up, a stick it deflected goes back to (0, 0).
//
// Subclasses that keep the path in a field of their own override controlPathInternal().
#pragma once

#include <glm/vec2.hpp>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/input/control_path.h"

namespace engine::input {

class Devices;

class OnScreenControl : public Behaviour {
 public:
  std::string controlPath() const { return controlPathInternal(); }
  void controlPath(std::string path) { controlPathInternal(std::move(path)); }

  void SendValueToControl(float value);
  void SendValueToControl(glm::vec2 value);
  // Releases what this control holds on its device control (see above).
  void releaseControl();

  // The control the path names, or nothing when it names none (logged once per path).
  std::optional<Control> control();

 protected:
  virtual const std::string& controlPathInternal() const { return path_; }
  virtual void controlPathInternal(std::string path) { path_ = std::move(path); }

  void onDisable() override;

 private:
  Devices* target();
  void sendButton(Devices& devices, const Control& c, bool down);

  std::string path_;
  std::string resolvedPath_;
  bool resolved_ = false;
  std::optional<Control> control_;
  // What this control holds, on which devices.
  Devices* heldOn_ = nullptr;
  std::optional<Control> held_;
  bool noDevicesLogged_ = false;
  bool kindLogged_ = false;
};

}  // namespace engine::input
