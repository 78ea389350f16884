/*
 * Answers a click in two halves that run in order, taking the axe and then cutting wood, both
 * through the shared `pagermanage`.
 */
#include "game/story/sikapak.h"

#include "engine/core/log.h"
#include "game/dialog/dmanagerkeren.h"
#include "game/player/playermove.h"
#include "game/story/pagermanage.h"

void sikapak::interaksi() {
  pagermanage* axe = links_(pagerm, "pagerm");
  if (inikapak) {
    engine::log::info("kapak berhasil diambil!");
    if (auto* sound = links_(ambilsfx, "ambilsfx")) sound->Play();
    if (axe) axe->kapak = 1;
    links_.hide(kapakk, "kapakk");
  }
  // Without the axe state the click ends here: the wood is neither cut nor answered with the
  // dialog.
  if (!inikayu || !axe) return;
  // Tests the permission, not `kapak`: the pick-up above sets `kapak` to 1, but `bisabukapager`
  // turns true in the next `onFrame` of `pagermanage`.
  if (axe->bisabukapager) {
    if (auto* sound = links_(kayusfx, "kayusfx")) sound->Play();
    object().setActive(false);
    return;
  }
  engine::log::info("butuh kapak untuk memotong kayu");
  if (playermove* body = links_.inScene<playermove>()) body->gabisagerak = true;
  if (dmanagerkeren* dialog = links_(dialg, "dialg")) dialog->mulaidialg();
}

namespace {
const bool registered = [] {
  engine::reflect::Class<sikapak>("sikapak")
      .base<interak>()
      .field("inikapak", &sikapak::inikapak)
      .field("inikayu", &sikapak::inikayu)
      .field("kapakk", &sikapak::kapakk)
      .field("ambilsfx", &sikapak::ambilsfx)
      .field("kayusfx", &sikapak::kayusfx)
      .requiredField("pagerm", &sikapak::pagerm)
      .field("dialg", &sikapak::dialg);
  return true;
}();
}  // namespace
