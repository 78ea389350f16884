/*
 * Turns values sent by an on-screen control into events on the device control its path names. Both
 * send overloads resolve the path through control(), fetch the engine's devices through target(),
 * and send nothing if either is absent. held_ and heldOn_ record a pressed button or deflected
 * left stick and the devices it went to, which is what releaseControl later undoes.
 */
#include "engine/input/on_screen_control.h"

#include <glm/geometric.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/devices.h"

namespace engine::input {

std::optional<Control> OnScreenControl::control() {
  const std::string& path = controlPathInternal();
  // A failed lookup is cached too, so a bad path is logged once and not on every send. resolved_
  // tells a path never looked up from an empty one that was.
  if (resolved_ && path == resolvedPath_) return control_;
  // A changed path is noticed here, at the next lookup. held_ is a separate copy of the old
  // control, so the release still reaches that one.
  releaseControl();
  resolved_ = true;
  resolvedPath_ = path;
  kindLogged_ = false;
  std::string error;
  control_ = resolveControl(path, &error);
  if (!control_) {
    if (path.empty()) error = "no control path";
    log::error(describe() + ": " + error + "; it sends nothing");
  }
  return control_;
}

Devices* OnScreenControl::target() {
  Devices* devices = engine().service<Devices>();
  if (!devices && !noDevicesLogged_) {
    noDevicesLogged_ = true;
    log::error(describe() + ": there are no input devices to send to");
  }
  return devices;
}

void OnScreenControl::sendButton(Devices& devices, const Control& c, bool down) {
  // Only a press on these same devices counts as held. Repeats stop at the next line: sending 0.7
  // and then 0.9 presses once.
  bool holding = held_ && heldOn_ == &devices;
  if (down == holding) return;
  auto index = c.index;
  switch (c.device) {
    case DeviceKind::Keyboard:
      down ? devices.keyDown(static_cast<Key>(index)) : devices.keyUp(static_cast<Key>(index));
      break;
    case DeviceKind::Mouse:
      down ? devices.mouseDown(static_cast<MouseButton>(index)) : devices.mouseUp(static_cast<MouseButton>(index));
      break;
    case DeviceKind::Gamepad:
      down ? devices.padDown(static_cast<PadButton>(index)) : devices.padUp(static_cast<PadButton>(index));
      break;
  }
  if (down) {
    held_ = c;
    heldOn_ = &devices;
  } else {
    held_.reset();
    heldOn_ = nullptr;
  }
}

void OnScreenControl::SendValueToControl(float value) {
  auto c = control();
  if (!c) return;
  if (c->kind != ControlKind::Button) {
    if (!kindLogged_) {
      kindLogged_ = true;
      log::error(describe() + ": " + c->path() + " takes a two-axis value, not a float");
    }
    return;
  }
  if (Devices* devices = target()) sendButton(*devices, *c, value >= 0.5f);
}

void OnScreenControl::SendValueToControl(glm::vec2 value) {
  auto c = control();
  if (!c) return;
  Devices* devices = target();
  if (!devices) return;
  if (c->kind == ControlKind::Button) {
    // Direction is ignored: (0, -0.6) presses the button, while (0.3, 0.3), with a length of about
    // 0.42, releases it.
    sendButton(*devices, *c, glm::length(value) >= 0.5f);
    return;
  }
  switch (static_cast<VectorControl>(c->index)) {
    case VectorControl::LeftStick: {
      devices->onScreenStick(value);
      bool deflected = value != glm::vec2(0, 0);
      // A centred stick has nothing left to release, so sending (0, 0) also clears the record.
      held_ = deflected ? c : std::nullopt;
      heldOn_ = deflected ? devices : nullptr;
      break;
    }
    case VectorControl::RightStick:
      devices->rightStick(value);
      break;
    case VectorControl::MouseDelta:
      if (value != glm::vec2(0, 0)) devices->mouseMove(value);
      break;
    case VectorControl::MousePosition:
      devices->mouseAt(value);
      break;
  }
}

void OnScreenControl::releaseControl() {
  if (!held_) return;
  Control c = *held_;
  Devices* devices = heldOn_;
  // Cleared before the early return below, so a repeated release does nothing and no pointer to
  // departed devices is kept.
  held_.reset();
  heldOn_ = nullptr;
  // Devices that are gone hold nothing of ours any more.
  if (!devices || devices != engine().service<Devices>()) return;
  // The left stick is the only two-axis control that gets recorded as held, so no check of the
  // index is needed.
  if (c.kind == ControlKind::Vector2) {
    devices->onScreenStick({0, 0});
    return;
  }
  switch (c.device) {
    case DeviceKind::Keyboard:
      devices->keyUp(static_cast<Key>(c.index));
      break;
    case DeviceKind::Mouse:
      devices->mouseUp(static_cast<MouseButton>(c.index));
      break;
    case DeviceKind::Gamepad:
      devices->padUp(static_cast<PadButton>(c.index));
      break;
  }
}

void OnScreenControl::onDisable() { releaseControl(); }

namespace {
const bool registered = [] {
  reflect::Class<OnScreenControl>("OnScreenControl")
      .module("engine")
      .base<Behaviour>()
      .property("controlPath", &OnScreenControl::controlPath, &OnScreenControl::controlPath)
      .method<float>("SendValueToControl", &OnScreenControl::SendValueToControl)
      .method("releaseControl", &OnScreenControl::releaseControl);
  return true;
}();
}  // namespace

}  // namespace engine::input
