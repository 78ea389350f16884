/*
 * Starts the meal cut-scene on a click and supplies the steps it calls while playing. `interaksi`
 * only switches objects; the registered methods pass the camera from one `liat` component to the
 * other through flags and then load a scene. `liatjam` belongs before `liattroktrok`, which ends
 * the look the first one began.
 */
#include "game/story/makanterakhir.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "game/player/liat.h"

void makanterakhir::interaksi() {
  if (auto* collider = object().getComponent<engine::physics::Collider>()) collider->enabled(false);
  links_.hide(marker, "marker");
  links_.show(jamgede, "jamgede");
  links_.show(katsin, "katsin");
  engine::log::info("katsin troktrok mulai..");
}

void makanterakhir::liatjam() {
  if (liat* clock = links_(liat1, "liat1")) clock->playerliat = true;
  engine::log::info("playr ngeliat jam");
}

void makanterakhir::liattroktrok() {
  engine::log::info("playr ngeliat troktrok");
  // The clock's look is ended before the other is requested, so `playerliat` is not left set on
  // both components.
  if (liat* clock = links_(liat1, "liat1")) {
    clock->playerliat = false;
    clock->playergaliat = true;
  }
  if (liat* chaser = links_(liat2, "liat2")) chaser->playerliat = true;
}

// The scene name is passed on as the caller gives it.
void makanterakhir::pindahscene(std::string scene) { engine().loadScene(scene); }

namespace {
const bool registered = [] {
  engine::reflect::Class<makanterakhir>("makanterakhir")
      .base<interak>()
      .requiredField("marker", &makanterakhir::marker)
      .requiredField("jamgede", &makanterakhir::jamgede)
      .requiredField("katsin", &makanterakhir::katsin)
      .requiredField("liat1", &makanterakhir::liat1)
      .requiredField("liat2", &makanterakhir::liat2)
      .method("liatjam", &makanterakhir::liatjam)
      .method("liattroktrok", &makanterakhir::liattroktrok)
      .method("pindahscene", &makanterakhir::pindahscene);
  return true;
}();
}  // namespace
