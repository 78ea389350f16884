/*
 * Turns the chaser's touch into a game-over with a retry. `onTriggerEnter` freezes the chaser, the
 * player, the axe and the look in one go, then starts `ulangg`, a coroutine that waits for the
 * retry input and loads the scene. The frozen state is not restored here; the retry relies on the
 * scene load for a fresh start.
 */
#include "game/story/troktriger.h"

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/nav/nav_agent.h"
#include "game/flow/transisi.h"
#include "game/player/liat.h"
#include "game/player/player.h"
#include "game/player/playermove.h"
#include "game/story/StoryInput.h"
#include "game/story/npcgerak.h"
#include "game/story/pagermanage.h"
#include "input/CanvasCtrl.h"
#include "input/InputInject.h"

void troktriger::onTriggerEnter(engine::Component& other) {
  engine::SceneObject& chaser = other.object();
  // The tag is read from the object holding the collider that entered, not from its parents.
  if (!chaser.hasTag(chaserTag)) return;
  links_.show(jamskersfx, "jamskersfx");
  links_.hide(staminabar, "staminabar");
  links_.hide(sfxtrok, "sfxtrok");
  stopChaser(chaser);
  // Clearing `bisalari` alone would leave a run already under way marked in `lari`, so both are
  // cleared.
  if (playermove* body = links_.inScene<playermove>()) {
    body->gabisagerak = true;
    body->bisalari = false;
    body->lari = false;
  }
  // Otherwise, with the axe taken, presses made while the retry panel is up would still fire the
  // swing.
  if (pagermanage* axe = links_.inScene<pagermanage>()) axe->udhsemua = true;
  if (liat* turner = links_(liatt, "liatt")) {
    turner->enabled(true);
    if (auto* look = turner->object().getComponent<::player>()) look->enabled(false);
    turner->ngeliat = true;
  }
  engine::log::info("kamu ditangkap: " + chaser.name());
  startSequence(ulangg());
}

// Each part is optional and tried on its own, so a chaser lacking one is still stopped by the
// others.
void troktriger::stopChaser(engine::SceneObject& chaser) {
  if (auto* movement = chaser.getComponent<npcgerak>()) movement->ngejar = false;
  if (auto* agent = chaser.getComponent<engine::nav::NavAgent>()) agent->Stop();
  if (auto* animator = chaser.getComponent<engine::anim::Animator>()) animator->Play(caughtState);
}

engine::Sequence troktriger::ulangg() {
  co_await engine::wait(7);
  links_.show(ulangUI, "ulangUI");
  // The state is a set of bits: the OR adds R and keeps the other buttons, and the AND with ~R
  // below removes just that one. If R were 2, a state of 5 would become 7 and then 5 again.
  if (CanvasCtrl* overlay = InputInject::Ctrl()) overlay->CurState(overlay->CurState() | Op::R);
  // Waits without a time limit. The input is first asked for after the panel is shown, so an R
  // performed during the first 7 seconds is not seen.
  co_await engine::until([] { return StoryInput::rPerformed(); });
  if (CanvasCtrl* overlay = InputInject::Ctrl()) overlay->CurState(overlay->CurState() & ~Op::R);
  links_.hide(ulangUI, "ulangUI");
  if (transisi* fade = links_(trans, "trans")) fade->fadein = true;
  // A fixed wait, not a signal from the fade: a fade longer than 6 seconds would be cut off by the
  // load.
  co_await engine::wait(6);
  engine::log::info("ulang..");
  if (scene.empty())
    links_.report("scene", "no scene to load on retry");
  else
    engine().loadScene(scene);
}

namespace {
// The bool exists so that its initialiser runs the registration. The names are plain strings, so
// renaming a member does not change its registered name.
const bool registered = [] {
  engine::reflect::Class<troktriger>("troktriger")
      .base<engine::Behaviour>()
      .requiredField("liatt", &troktriger::liatt)
      .requiredField("ulangUI", &troktriger::ulangUI)
      .requiredField("staminabar", &troktriger::staminabar)
      .requiredField("sfxtrok", &troktriger::sfxtrok)
      .requiredField("jamskersfx", &troktriger::jamskersfx)
      .requiredField("trans", &troktriger::trans)
      .requiredField("scene", &troktriger::scene);
  return true;
}();
}  // namespace
