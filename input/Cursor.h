// The game's own record of the pointer state it asks for. The look component writes it (locked
// while the player looks around) and the pause screen clears it; the platform's pointer is
// never locked or hidden because of it, and nothing reads it back.
#pragma once

enum class CursorLockMode { None = 0, Locked = 1 };

class Cursor {
 public:
  static inline CursorLockMode lockState = CursorLockMode::None;
  static inline bool visible = true;
};
