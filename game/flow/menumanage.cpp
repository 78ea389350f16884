/*
 * Handles the menu's start and quit actions. Both clear the fade's flag and set its canvas to full
 * alpha; maingame then leaves the delayed load to the sequence pindahscene.
 */
#include "game/flow/menumanage.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/flow/transisi.h"

// pengaturan treats a missing "pp" as 1, so the 0 has to be stored explicitly for the option to
// start off.
void menumanage::onCreate() { engine().settings().setInt("pp", 0); }

void menumanage::maingame(std::string scene) {
  if (transisi* fade = trans.get()) {
    // A fade that is still clearing (the menu's own fade-in) would lift the dark again.
    fade->fadeout = false;
    if (fade->canv) fade->canv->alpha(1);
  }
  // The name moves into the sequence's by-value parameter, which keeps it alive across the wait.
  startSequence(pindahscene(std::move(scene)));
}

engine::Sequence menumanage::pindahscene(std::string scene) {
  co_await engine::wait(6);
  engine().loadScene(scene);
  engine::log::info("scene pindah ke " + scene);
}

void menumanage::keluargame() {
  engine::log::info("keluar game.");
  if (transisi* fade = trans.get()) {
    fade->fadeout = false;
    if (fade->canv) fade->canv->alpha(1);
  }
  engine().quit();
}

void menumanage::lastlaugghhh() {}

namespace {
const bool registered = [] {
  engine::reflect::Class<menumanage>("menumanage")
      .base<engine::Behaviour>()
      .field("trans", &menumanage::trans)
      .method("maingame", &menumanage::maingame)
      .method("keluargame", &menumanage::keluargame)
      .method("lastlaugghhh", &menumanage::lastlaugghhh);
  return true;
}();
}  // namespace
