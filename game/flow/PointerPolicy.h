// Puts the game's pointer record (Cursor) into effect in a window: the pointer is locked and
// hidden for mouse look while Cursor::lockState asks for it (the look component locks it on its
// first frame, the pause screen frees it), except while a dialog panel is up and waits for a
// click, or a button or slider that can be used is on screen (the eye-rest reminder's close
// button comes up in the middle of play). Every scene load frees it again, so menus and notice
// screens have a free pointer until a look component asks otherwise. Headless runs keep the flag
// and ignore it.
#pragma once

namespace engine {
class Engine;
}

class PointerPolicy {
 public:
  // Whether the pointer should be locked now.
  static bool locked(const engine::Engine& engine);
  // Installs the scene-load reset and the per-frame update on `engine` (a start-up hook does it).
  static void attach(engine::Engine& engine);
};
