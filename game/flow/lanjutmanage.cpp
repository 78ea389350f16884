/*
 * Keeps a one-flag checkpoint in the settings and continues from it. `inibukalevel` splits the
 * class into two roles: a level instance stores the flag on its first frame, while a menu instance
 * passes it to the button and back to the settings every frame.
 */
#include "game/flow/lanjutmanage.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/flow/transisi.h"

namespace {
const char* truth(bool b) { return b ? "True" : "False"; }
}  // namespace

void lanjutmanage::onFirstFrame() {
  engine::Settings& settings = engine().settings();
  bisalanjut = settings.getInt(key, 0) == 1;
  engine::log::info(std::string("bisa lanjut: ") + truth(bisalanjut));
  if (!inibukalevel) return;
  if (bisalanjut) {
    engine::log::info("scene ini sudah disimpan.");
    return;
  }
  bisalanjut = true;
  settings.setInt(key, 1);
  engine::log::info("menyimpan... ");
  engine::log::info(std::string("bisa lanjutt scene ini?: ") + truth(bisalanjut));
}

void lanjutmanage::onFrame() {
  if (inibukalevel) return;
  if (bisalanjut && tombollanjut) {
    if (!tombollanjut->object().activeSelf()) tombollanjut->object().setActive(true);
    tombollanjut->interactable = true;
  }
  // Writes the member, not the stored value, so onFirstFrame must have loaded it before: otherwise
  // the default false would replace a stored 1 with 0.
  engine().settings().setInt(key, bisalanjut ? 1 : 0);
}

void lanjutmanage::lanjuttt(std::string s) { startSequence(p(std::move(s))); }

engine::Sequence lanjutmanage::p(std::string s) {
  if (auto* fade = engine().find<transisi>()) {
    // Stops a running fade first, so that it does not undo the alpha set next.
    fade->fadeout = false;
    if (fade->canv) fade->canv->alpha(1);
  }
  co_await engine::wait(5);
  engine().loadScene(s);
}

namespace {
const bool registered = [] {
  engine::reflect::Class<lanjutmanage>("lanjutmanage")
      .base<engine::Behaviour>()
      .field("tombollanjut", &lanjutmanage::tombollanjut)
      .field("bisalanjut", &lanjutmanage::bisalanjut)
      .field("inibukalevel", &lanjutmanage::inibukalevel)
      .method("lanjuttt", &lanjutmanage::lanjuttt);
  return true;
}();
}  // namespace
