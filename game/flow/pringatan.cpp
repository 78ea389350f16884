/*
 * Plays the notice as a single coroutine, started on the first frame, that waits, shows the
 * prompt, polls the input devices for a press, starts the scene's fade and loads the next scene.
 */
#include "game/flow/pringatan.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/devices.h"
#include "game/dialog/trigerteks.h"
#include "game/flow/transisi.h"

namespace {
bool anyPressThisFrame(const engine::Engine& engine) {
  const engine::input::Devices* devices = engine.service<engine::input::Devices>();
  // Without a devices service no press is ever reported, and the sequence stays at its prompt.
  return devices && devices->anyKeyDown();
}
}  // namespace

void pringatan::onFirstFrame() { startSequence(okee()); }

engine::Sequence pringatan::okee() {
  co_await engine::wait(5);
  if (teks) teks->setkata(textString);
  engine::log::info("pencet apapun untuk lanjut");
  // Asked first in this same frame, then once a frame.
  co_await engine::until([this] { return anyPressThisFrame(engine()); });
  if (teks) teks->teksmuncul = false;
  if (auto* fade = engine().find<transisi>()) fade->fadein = true;
  // As long as the fade takes from clear to dark, so the scene is replaced behind a dark screen.
  co_await engine::wait(5);
  engine().loadScene(scene);
}

namespace {
const bool registered = [] {
  engine::reflect::Class<pringatan>("pringatan")
      .base<engine::Behaviour>()
      .field("teks", &pringatan::teks)
      .field("textString", &pringatan::textString)
      .field("scene", &pringatan::scene);
  return true;
}();
}  // namespace
