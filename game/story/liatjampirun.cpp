/*
 * Runs the ending from the click on the clock to the return to the menu. Control moves through
 * callbacks: `interaksi` starts a dialog, its end calls `katsin`, and that plays a timeline. The
 * steps the cut-scene calls back, `videotroktrok` and `keluarrr`, are registered as methods at the
 * bottom, and `keluarrr` starts the `kluar` sequence that leaves the scene.
 */
#include "game/story/liatjampirun.h"

#include "engine/anim/timeline.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "game/dialog/dmanagerkeren.h"
#include "game/dialog/trigerteks.h"
#include "game/flow/transisi.h"
#include "game/story/StoryInput.h"
#include "game/story/saklar.h"

void liatjampirun::interaksi() {
  saklar* light = links_(saklarr, "saklarr");
  // Without a switch to read, the click is dropped before anything has changed, so the clock can
  // be clicked again.
  if (!light) return;
  if (!light->lampuidup) {
    engine::log::info("nyalain lampu dulu!");
    if (dmanagerkeren* ask = links_(dialglampu, "dialglampu")) ask->mulaidialg();
    // Leaves before the collider is touched; otherwise a click in the dark would use up the only
    // way to start the ending.
    return;
  }
  if (auto* collider = object().getComponent<engine::physics::Collider>()) collider->enabled(false);
  links_.hide(senter, "senter");
  links_.hide(marker, "marker");
  // On a click, `katsin` is reached only through this dialog's end, so `dialg` must be linked for
  // the ending to begin.
  if (dmanagerkeren* dialog = links_(dialg, "dialg")) {
    dialog->mulaidialg();
    links_.afterDialog(*dialog, [this] { katsin(); });
  }
}

void liatjampirun::katsin() {
  links_.hide(kursor, "kursor");
  if (dmanagerkeren* dialog = links_(dialg, "dialg")) dialog->object().setActive(false);
  // An earlier click in the dark may have started this dialog, so its object is put away as well.
  if (dmanagerkeren* ask = links_(dialglampu, "dialglampu")) ask->object().setActive(false);
  engine::log::info("katsin ending dimulai..");
  if (engine::SceneObject* cut = links_(katsinn, "katsinn")) {
    if (auto* timeline = cut->getComponent<engine::anim::Timeline>())
      timeline->Play();
    else
      links_.report("katsinn", "object \"" + cut->path() + "\" has no Timeline to play");
  }
  links_.hide(player, "player");
}

void liatjampirun::videotroktrok() {
  links_.hide(hp1, "hp1");
  links_.show(hp2, "hp2");
}

void liatjampirun::keluarrr() {
  links_.prompt(teks, "teks", textString);
  startSequence(kluar());
}

engine::Sequence liatjampirun::kluar() {
  // Nothing below runs until the predicate is true, so the prompt and the video stay up however
  // long the player waits.
  co_await engine::until([] { return StoryInput::spacePerformed(); });
  if (transisi* fade = links_(trans, "trans")) fade->fadein = true;
  if (trigerteks* prompt = links_(teks, "teks")) prompt->teksmuncul = false;
  links_.hide(troktrokvid, "troktrokvid");
  // The two waits run back to back, 5 + 6 = 11 seconds, so changing either one moves the scene
  // load.
  co_await engine::wait(5);
  co_await engine::wait(6);
  engine().loadScene(menuScene);
}

namespace {
const bool registered = [] {
  engine::reflect::Class<liatjampirun>("liatjampirun")
      .base<interak>()
      .requiredField("dialg", &liatjampirun::dialg)
      .requiredField("katsinn", &liatjampirun::katsinn)
      .requiredField("player", &liatjampirun::player)
      .requiredField("senter", &liatjampirun::senter)
      .requiredField("marker", &liatjampirun::marker)
      .requiredField("kursor", &liatjampirun::kursor)
      .requiredField("saklarr", &liatjampirun::saklarr)
      .requiredField("dialglampu", &liatjampirun::dialglampu)
      .requiredField("trans", &liatjampirun::trans)
      .requiredField("teks", &liatjampirun::teks)
      .requiredField("troktrokvid", &liatjampirun::troktrokvid)
      .requiredField("hp1", &liatjampirun::hp1)
      .requiredField("hp2", &liatjampirun::hp2)
      .field("textString", &liatjampirun::textString)
      .method("katsin", &liatjampirun::katsin)
      .method("videotroktrok", &liatjampirun::videotroktrok)
      .method("keluarrr", &liatjampirun::keluarrr);
  return true;
}();
}  // namespace
