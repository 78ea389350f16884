// The per-frame state of one button: held, and the edges of this frame.
#pragma once

namespace engine::input {

struct ButtonState {
  bool held = false;      // down at the end of this frame's device update
  bool wentDown = false;  // pressed during this frame's update (also when released again in it)
  bool wentUp = false;    // released during this frame's update (also when pressed again in it)

  void beginFrame() { wentDown = wentUp = false; }
  // A press while held (key repeat) and a release while up change nothing.
  void press() {
    if (!held) held = wentDown = true;
  }
  void release() {
    if (held) {
      held = false;
      wentUp = true;
    }
  }
};

}  // namespace engine::input
