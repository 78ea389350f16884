// The engine-level pointer lock: what the game asks of the platform's pointer. While `locked`,
// a window hides the pointer and reports only relative movement (look around with the mouse);
// otherwise the pointer moves freely over the window. Headless runs keep the flag and ignore it.
#pragma once

#include "engine/core/engine.h"

namespace engine::platform {

struct PointerLock {
  bool locked = false;

  // The engine's flag, made on first use (one per engine).
  static PointerLock& of(Engine& engine) { return engine.addService<PointerLock>(); }
};

}  // namespace engine::platform
