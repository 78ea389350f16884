/*
 * Runs the waking scene as a chain of steps, each starting the next. A delayed call shows the
 * hint, onFrame watches the fade while `cek` is set, trigeralarm schedules nyala, and the end of
 * the dialog started there leads to matiin.
 */
#include "game/story/alarmbunyi.h"

#include "engine/core/log.h"
#include "game/dialog/dmanagerkeren.h"
#include "game/flow/transisi.h"
#include "game/story/StoryInput.h"

// Delayed calls name their method by string, and these strings match the .method entries
// registered at the end; rename both together.
void alarmbunyi::onFirstFrame() { invokeLater("teksmunc", 5); }

void alarmbunyi::onFrame() {
  if (!cek) return;
  if (StoryInput::fHeld()) links_.hide(bukamatateks, "bukamatateks");
  transisi* fade = links_(trans, "trans");
  // A missing fade is not taken for open eyes: the alarm then stays unscheduled and `cek` stays
  // set.
  if (fade && !fade->manualfaadeout) trigeralarm();
}

void alarmbunyi::trigeralarm() {
  engine::log::info("alarm bentar lagi bunyi..");
  // Stops the polling in onFrame; with `cek` still set, each following frame would schedule
  // another nyala.
  cek = false;
  invokeLater("nyala", 8);
}

void alarmbunyi::teksmunc() { links_.show(bukamatateks, "bukamatateks"); }

void alarmbunyi::nyala() {
  engine::log::info("alarm bunyi..");
  links_.hide(hpmati, "hpmati");
  links_.show(hpalarm, "hpalarm");
  if (dmanagerkeren* dialog = links_(dialg, "dialg")) {
    dialog->mulaidialg();
    // The subscription is not dropped after the first end, so matiin runs again if this dialog is
    // played again.
    links_.afterDialog(*dialog, [this] { matiin(); });
  }
}

void alarmbunyi::matiin() {
  engine::log::info("ambil hp dan matikan alarm");
  links_.show(trigerhp, "trigerhp");
  links_.show(marker, "marker");
}

namespace {
const bool registered = [] {
  engine::reflect::Class<alarmbunyi>("alarmbunyi")
      .base<engine::Behaviour>()
      .requiredField("trans", &alarmbunyi::trans)
      .field("cek", &alarmbunyi::cek)
      .requiredField("dialg", &alarmbunyi::dialg)
      .requiredField("bukamatateks", &alarmbunyi::bukamatateks)
      .requiredField("hpmati", &alarmbunyi::hpmati)
      .requiredField("hpalarm", &alarmbunyi::hpalarm)
      .requiredField("trigerhp", &alarmbunyi::trigerhp)
      .requiredField("marker", &alarmbunyi::marker)
      .method("teksmunc", &alarmbunyi::teksmunc)
      .method("nyala", &alarmbunyi::nyala)
      .method("matiin", &alarmbunyi::matiin);
  return true;
}();
}  // namespace
