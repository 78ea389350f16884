// The game's own record of the pointer state it asks for. The look component writes it (locked
// while the player looks around) and the pause screen frees it; in a window the pointer policy
// of the scene flow (game/flow/PointerPolicy.h) puts it into effect, locking and hiding the
// platform's pointer while it reads locked. `visible` is kept for callers and not applied: a
// locked pointer is hidden, a free one shown.
#pragma once

enum class CursorLockMode { None = 0, Locked = 1 };

class Cursor {
 public:
  static inline CursorLockMode lockState = CursorLockMode::None;
  static inline bool visible = true;
};
