#include "game/flow/PointerPolicy.h"

#include "engine/core/engine.h"
#include "engine/platform/window_pointer_lock.h"
#include "engine/ui/selectable.h"
#include "game/dialog/dUIManager.h"
#include "input/Cursor.h"

bool PointerPolicy::locked(const engine::Engine& engine) {
  if (Cursor::lockState != CursorLockMode::Locked) return false;
  bool wanted = false;
  engine.findEach(engine::reflect::typeOf<dUIManager>(), false, [&](engine::Component* c) {
    wanted = wanted || static_cast<dUIManager*>(c)->UIaktif;
  });
  // A button or slider on screen (the eye-rest reminder's, a panel's) is there to be pointed at.
  engine.findEach(engine::reflect::typeOf<engine::ui::Selectable>(), false,
                  [&](engine::Component* c) {
                    wanted = wanted || static_cast<engine::ui::Selectable*>(c)->isInteractable();
                  });
  return !wanted;
}

void PointerPolicy::attach(engine::Engine& engine) {
  engine.onSceneLoaded([](engine::Scene&) { Cursor::lockState = CursorLockMode::None; });
  // After the frame's work, so the window applies this frame's wish before the next frame.
  engine.addSystem(engine::Stage::Simulation, [](engine::Engine& e) {
    engine::platform::PointerLock::of(e).locked = locked(e);
  });
}

namespace {
const bool registered = [] {
  engine::Engine::addStartupHook("PointerPolicy.attach",
                                 [](engine::Engine& e) { PointerPolicy::attach(e); });
  return true;
}();
}  // namespace
