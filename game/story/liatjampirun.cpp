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
  if (!light) return;
  if (!light->lampuidup) {
    engine::log::info("nyalain lampu dulu!");
    if (dmanagerkeren* ask = links_(dialglampu, "dialglampu")) ask->mulaidialg();
    return;
  }
  if (auto* collider = object().getComponent<engine::physics::Collider>()) collider->enabled(false);
  links_.hide(senter, "senter");
  links_.hide(marker, "marker");
  if (dmanagerkeren* dialog = links_(dialg, "dialg")) {
    dialog->mulaidialg();
    links_.afterDialog(*dialog, [this] { katsin(); });
  }
}

void liatjampirun::katsin() {
  links_.hide(kursor, "kursor");
  if (dmanagerkeren* dialog = links_(dialg, "dialg")) dialog->object().setActive(false);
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
  if (trigerteks* prompt = links_(teks, "teks")) prompt->setkata(textString);
  startSequence(kluar());
}

engine::Sequence liatjampirun::kluar() {
  co_await engine::until([] { return StoryInput::spacePerformed(); });
  if (transisi* fade = links_(trans, "trans")) fade->fadein = true;
  if (trigerteks* prompt = links_(teks, "teks")) prompt->teksmuncul = false;
  links_.hide(troktrokvid, "troktrokvid");
  co_await engine::wait(5);
  co_await engine::wait(6);
  engine().loadScene(menuScene);
}

namespace {
const bool registered = [] {
  engine::reflect::Class<liatjampirun>("liatjampirun")
      .base<interak>()
      .field("dialg", &liatjampirun::dialg).required()
      .field("katsinn", &liatjampirun::katsinn).required()
      .field("player", &liatjampirun::player).required()
      .field("senter", &liatjampirun::senter).required()
      .field("marker", &liatjampirun::marker).required()
      .field("kursor", &liatjampirun::kursor).required()
      .field("saklarr", &liatjampirun::saklarr).required()
      .field("dialglampu", &liatjampirun::dialglampu).required()
      .field("trans", &liatjampirun::trans).required()
      .field("teks", &liatjampirun::teks).required()
      .field("troktrokvid", &liatjampirun::troktrokvid).required()
      .field("hp1", &liatjampirun::hp1).required()
      .field("hp2", &liatjampirun::hp2).required()
      .field("textString", &liatjampirun::textString)
      .method("katsin", &liatjampirun::katsin)
      .method("videotroktrok", &liatjampirun::videotroktrok)
      .method("keluarrr", &liatjampirun::keluarrr);
  return true;
}();
}  // namespace
