// The input devices of one engine: keyboard, mouse, touch list and gamepad.
//
// An engine service: input::attach(engine) makes them (see action_system.h), and components reach
// them through engine().service<input::Devices>(). Made on their own (tests), they update when
// update() is called.
//
// Whatever delivers input (the window's event pump, the headless input script, on-screen
// controls) calls the event functions below. Events wait in a queue and are applied, in the order
// they came, by update(), which runs once per frame at the engine's input step; every query
// below then answers for that frame until the next update. So a reader sees the same state all
// frame long, and an event sent during a frame (by an on-screen control, say) is seen from the
// next frame on.
//
// A button pressed and released between two updates reports both edges in the same frame (held
// is then false); a finger that does the same reports Began in one frame and Ended in the next
// (see Touchscreen).
//
// Screen points are pixels with the origin at the bottom left and y up.
#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "engine/core/subscribers.h"
#include "engine/input/button_state.h"
#include "engine/input/gamepad.h"
#include "engine/input/keyboard.h"
#include "engine/input/mouse.h"
#include "engine/input/touchscreen.h"

namespace engine::input {

class Devices {
 public:
  explicit Devices(glm::vec2 screenSize = {1920, 1080});
  Devices(const Devices&) = delete;
  Devices& operator=(const Devices&) = delete;

  // The screen's size in pixels; pointer positions stay inside it.
  glm::vec2 screenSize() const { return screen_; }
  void screenSize(glm::vec2 size) { screen_ = size; }

  // ---- events: queued until the next update -------------------------------------------------

  void keyDown(Key key);
  void keyUp(Key key);
  void mouseDown(MouseButton button);
  void mouseUp(MouseButton button);
  void mouseMove(glm::vec2 delta);   // a movement of the pointer; it moves the position too
  void mouseAt(glm::vec2 position);  // places the pointer; not a movement
  void touchDown(int id, glm::vec2 position);
  void touchMove(int id, glm::vec2 position);
  void touchUp(int id, glm::vec2 position);
  void touchCancel(int id, glm::vec2 position);
  void stick(glm::vec2 value);  // the gamepad's left stick, from the next update on
  // The on-screen source of the left stick (a touch joystick); see Gamepad::leftStick.
  void onScreenStick(glm::vec2 value);
  void rightStick(glm::vec2 value);  // the gamepad's right stick, from the next update on
  void padDown(PadButton button);
  void padUp(PadButton button);

  // ---- the frame ------------------------------------------------------------------------------

  // Calls beforeUpdate, then ends the previous frame's edges and applies the queued events.
  void update();
  // Work that feeds this frame's events and must run right before they are applied (an input
  // script's commands that are due) subscribes here; see Subscribers for the rules.
  Subscribers<> beforeUpdate;

  // ---- this frame's state -----------------------------------------------------------------------

  const Keyboard& keyboard() const { return keyboard_; }
  const Mouse& mouse() const { return mouse_; }
  const Touchscreen& touchscreen() const { return touch_; }
  const std::vector<Touch>& touches() const { return touch_.touches(); }
  const Gamepad& gamepad() const { return pad_; }

  // The primary pointer button: the left mouse button, where a finger going down counts as a
  // press and a finger leaving the screen (ended or cancelled) as a release, and the gamepad's
  // right trigger, so that a gamepad player can use, click and go on as a mouse player does.
  // Held while the left button, any finger or the trigger is down.
  const ButtonState& primaryPointer() const { return pointer_; }
  // Where the primary pointer is: the first finger of the touch list, else the mouse.
  glm::vec2 pointerPosition() const;
  // Whether any key, mouse button or gamepad button went down, or a finger touched the screen,
  // in this frame.
  bool anyKeyDown() const { return anyKeyDown_; }

 private:
  struct Event {
    enum class Kind {
      KeyDown,
      KeyUp,
      MouseDown,
      MouseUp,
      MouseMove,
      MouseAt,
      Touch,
      Stick,
      PadDown,
      PadUp
    };
    Kind kind;
    int code = 0;  // key, mouse button, pad button, or touch change
    int id = 0;    // finger
    glm::vec2 value{0, 0};
  };
  void push(const Event& e) { queue_.push_back(e); }
  void apply(const Event& e);

  glm::vec2 screen_;
  std::vector<Event> queue_;
  std::vector<Event> applying_;
  Keyboard keyboard_;
  Mouse mouse_;
  Touchscreen touch_;
  Gamepad pad_;
  ButtonState pointer_;
  bool anyKeyDown_ = false;
};

}  // namespace engine::input
