/*
 * Translates SDL's queued events into calls on the input devices, one event at a time. Each poll
 * first drops the fingers lifted earlier and applies the pointer lock, then drains the queue
 * through handle. Mouse and finger positions both end up in window pixels with y up. At most one
 * controller is open at a time, and its instance id decides which controller events count. A close
 * request is sticky: once it is set, poll keeps returning false.
 */
#include "engine/platform/event_pump.h"

#include "engine/sdl/sdl.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/engine.h"
#include "engine/input/devices.h"
#include "engine/platform/window.h"
#include "engine/platform/window_pointer_lock.h"

namespace engine::platform {

using sdl::SDL;

namespace {

using input::Key;
using input::PadButton;

// Letters and the digits 1 to 9 map by offset, so Key must keep A to Z and Digit1 to Digit9
// consecutive: scancode C is A + 2 and gives Key::A + 2. SDL puts 0 after 9, hence its own test.
// Scancodes name physical positions, so the keyboard layout has no effect.
std::optional<Key> keyOf(SDL_Scancode s) {
  if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) return static_cast<Key>(static_cast<int>(Key::A) + (s - SDL_SCANCODE_A));
  if (s == SDL_SCANCODE_0) return Key::Digit0;
  if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
    return static_cast<Key>(static_cast<int>(Key::Digit1) + (s - SDL_SCANCODE_1));
  switch (s) {
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_ESCAPE: return Key::Escape;
    case SDL_SCANCODE_RETURN: case SDL_SCANCODE_KP_ENTER: return Key::Enter;
    case SDL_SCANCODE_TAB: return Key::Tab;
    case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
    case SDL_SCANCODE_LCTRL: return Key::LeftCtrl;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    default: return std::nullopt;
  }
}

// The triggers have no case here because SDL reports them as axes; handle turns those into
// presses.
std::optional<PadButton> padOf(Uint8 b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
    case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_GUIDE: return PadButton::Guide;
    case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return PadButton::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return PadButton::RightStick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DpadRight;
    default: return std::nullopt;
  }
}

// A stick axis in -1..1 with a small dead zone, rescaled so the edge of the zone reads 0.
float axis(Sint16 raw) {
  // The clamp matters for -32768, which would otherwise come out just below -1.
  float v = std::clamp(raw / 32767.0f, -1.0f, 1.0f);
  const float dead = 0.15f;
  if (std::abs(v) < dead) return 0;
  // Half deflection gives (0.5 - 0.15) / 0.85, about 0.41, and full deflection still gives 1.
  return (v - std::copysign(dead, v)) / (1 - dead);
}

}  // namespace

EventPump::EventPump(Window& window, input::Devices& devices, Engine& engine)
    : window_(window), devices_(devices), engine_(engine) {
  syncScreen();
  for (int i = 0; i < SDL.NumJoysticks() && !controller_; ++i)
    if (SDL.IsGameController(i)) {
      // Opening takes a device index, while later events carry the instance id, so that id is kept
      // for matching.
      controller_ = SDL.GameControllerOpen(i);
      if (controller_) controllerId_ = SDL.JoystickInstanceID(SDL.GameControllerGetJoystick(controller_));
    }
}

EventPump::~EventPump() {
  if (controller_) SDL.GameControllerClose(controller_);
  // Relative mode is global SDL state and would outlast this object.
  if (relative_) SDL.SetRelativeMouseMode(SDL_FALSE);
}

void EventPump::syncScreen() {
  const int w = window_.width(), h = window_.height();
  // A window without area leaves the previous size in place.
  if (w <= 0 || h <= 0) return;
  engine_.screen().width = w;
  engine_.screen().height = h;
  devices_.screenSize({static_cast<float>(w), static_cast<float>(h)});
}

void EventPump::applyPointerLock() {
  // With drags turned into touches the mouse stands in for a finger: it must reach the on-screen
  // controls where it points, so it is never captured for mouse look (the look pad turns instead).
  const bool want = PointerLock::of(engine_).locked && !window_.options().mouseTouches;
  // Acts only on a change, and an offscreen window never captures the mouse.
  if (want == relative_ || window_.offscreen()) return;
  // If SDL refuses the capture, relative_ stays false: absolute positions keep being reported and
  // the next poll tries again.
  relative_ = SDL.SetRelativeMouseMode(want ? SDL_TRUE : SDL_FALSE) == 0 && want;
}

bool EventPump::poll() {
  fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.lifted; }),
                 fingers_.end());
  // Comes before the events, so that this poll's mouse motion is already handled under the current
  // lock state.
  applyPointerLock();
  SDL_Event e;
  while (SDL.PollEvent(&e)) handle(e);
  return !closeAsked_;
}

// Finds the id of a finger that is still down. An unknown finger gets a new entry only when it
// lands; otherwise the result is -1. Lifted entries are passed over, so a finger that lifts and
// lands again within one poll gets a fresh id.
int EventPump::fingerId(std::int64_t sdlFinger, bool landing) {
  for (const Finger& f : fingers_)
    if (f.sdl == sdlFinger && !f.lifted) return f.id;
  if (!landing) return -1;
  // Lifted entries still block their ids: with 0 just lifted and 1 down, a finger landing in the
  // same poll gets 2.
  int id = 0;
  while (std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; })) ++id;
  fingers_.push_back({sdlFinger, id, false});
  return id;
}

// Only marks the entry; poll erases it at its next start.
void EventPump::releaseFinger(std::int64_t sdlFinger) {
  for (Finger& f : fingers_)
    if (f.sdl == sdlFinger) f.lifted = true;
}

void EventPump::handle(const SDL_Event& e) {
  const float w = static_cast<float>(window_.width()), h = static_cast<float>(window_.height());
  // Mouse events are in window units; pixels may be more on high-density screens.
  const float sx = window_.windowWidth() > 0 ? w / window_.windowWidth() : 1;
  // A window 800 units wide showing 1600 pixels has a scale of 2. A zero window size falls back to
  // 1 instead of dividing by zero.
  const float sy = window_.windowHeight() > 0 ? h / window_.windowHeight() : 1;
  const bool mouseTouches = window_.options().mouseTouches;
  switch (e.type) {
    case SDL_QUIT:
      closeAsked_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) syncScreen();
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) closeAsked_ = true;
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const bool down = e.type == SDL_KEYDOWN;
      if (e.key.repeat) break;  // a held key is one press
      // F3 and F11 have no entry in keyOf, so they act here and are not passed to the devices.
      if (down && e.key.keysym.scancode == SDL_SCANCODE_F3) frameTime_ = !frameTime_;
      if (down && e.key.keysym.scancode == SDL_SCANCODE_F11) window_.fullscreen(!window_.fullscreen());
      if (auto k = keyOf(e.key.keysym.scancode)) down ? devices_.keyDown(*k) : devices_.keyUp(*k);
      break;
    }
    case SDL_MOUSEMOTION:
      // SDL also makes mouse events out of touches. The finger events already cover those, so the
      // copies are dropped.
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      // With drags turned into touches, moving the mouse to a control is no mouse look: the
      // drag arrives as a finger, which the look pad turns the view with.
      if (!mouseTouches) devices_.mouseMove({e.motion.xrel * sx, -e.motion.yrel * sy});
      // While the mouse is captured it has no meaningful position, so the last one reported
      // stands.
      if (!relative_) devices_.mouseAt({e.motion.x * sx, h - e.motion.y * sy});
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // With drags turned into touches, the press arrives as a finger; a mouse press as well
      // would press the primary pointer twice.
      if (e.button.which == SDL_TOUCH_MOUSEID || mouseTouches) break;
      input::MouseButton b;
      if (e.button.button == SDL_BUTTON_LEFT) b = input::MouseButton::Left;
      else if (e.button.button == SDL_BUTTON_RIGHT) b = input::MouseButton::Right;
      else break;
      // The position goes first, so the press lands where the click happened even without a motion
      // event before it.
      if (!relative_) devices_.mouseAt({e.button.x * sx, h - e.button.y * sy});
      e.type == SDL_MOUSEBUTTONDOWN ? devices_.mouseDown(b) : devices_.mouseUp(b);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // SDL gives finger positions as 0..1 of the window, so they scale straight to pixels: (0.25,
      // 0.25) in 800 by 600 becomes (200, 450).
      const glm::vec2 p{e.tfinger.x * w, (1 - e.tfinger.y) * h};
      const int id = fingerId(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (id < 0) break;  // a finger we never saw land
      if (e.type == SDL_FINGERDOWN) devices_.touchDown(id, p);
      else if (e.type == SDL_FINGERMOTION) devices_.touchMove(id, p);
      else {
        devices_.touchUp(id, p);
        releaseFinger(e.tfinger.fingerId);
      }
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // While a controller is open, further ones are ignored. The test also keeps one opened by
      // the constructor from being opened again when SDL announces it.
      if (!controller_) {
        // Here `which` is a device index; in the removal event below it is an instance id.
        controller_ = SDL.GameControllerOpen(e.cdevice.which);
        if (controller_) controllerId_ = SDL.JoystickInstanceID(SDL.GameControllerGetJoystick(controller_));
      }
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (controller_ && e.cdevice.which == controllerId_) {
        SDL.GameControllerClose(controller_);
        controller_ = nullptr;
        controllerId_ = -1;
        devices_.stick({0, 0});  // a pulled controller must not keep the player walking
        devices_.rightStick({0, 0});  // nor turning
      }
      break;
    case SDL_CONTROLLERAXISMOTION: {
      if (e.caxis.which != controllerId_) break;
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        // The event carries one axis but the stick is set as a pair, so both are read afresh.
        // SDL's y grows downwards, hence the minus.
        glm::vec2 v{axis(SDL.GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_LEFTX)),
                    -axis(SDL.GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_LEFTY))};
        devices_.stick(v);
      } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTX || e.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTY) {
        glm::vec2 v{axis(SDL.GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_RIGHTX)),
                    -axis(SDL.GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_RIGHTY))};
        devices_.rightStick(v);
      } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
        const int i = e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ? 0 : 1;
        const PadButton b = i == 0 ? PadButton::LeftTrigger : PadButton::RightTrigger;
        const bool pressed = e.caxis.value > 16384;
        // A trigger sends many values during one pull, so only crossings are passed on: 10000,
        // 20000, 30000, 10000 gives one press at 20000 and one release at the end.
        if (pressed != triggers_[i]) {
          triggers_[i] = pressed;
          pressed ? devices_.padDown(b) : devices_.padUp(b);
        }
      }
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (e.cbutton.which != controllerId_) break;
      if (auto b = padOf(e.cbutton.button)) e.type == SDL_CONTROLLERBUTTONDOWN ? devices_.padDown(*b) : devices_.padUp(*b);
      break;
    default:
      break;
  }
}

}  // namespace engine::platform
