/*
 * Plays a scripted knock-out from a single click. `interaksi` applies the immediate effects and
 * starts `pingsan` last, a coroutine that carries out the rest between timed waits. Both reach the
 * scene through `links_`, and a missing animator, player script or scene name is reported while
 * the remaining steps go on.
 */
#include "game/story/pintujamsker.h"

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/ui/canvas_group.h"
#include "game/flow/transisi.h"
#include "game/player/liat.h"
#include "game/player/playermove.h"

void pintujamsker::interaksi() {
  // Also guards the sequence: a second click would start another `pingsan` beside the first.
  if (auto* collider = object().getComponent<engine::physics::Collider>()) collider->enabled(false);
  links_.show(sfx, "sfx");
  if (auto* door = object().getComponent<engine::anim::Animator>())
    door->Play(openState);
  else
    links_.report("", "the door has no Animator to play \"" + std::string(openState) + "\" with");
  if (engine::SceneObject* rig = links_(player, "player")) {
    if (auto* body = rig->getComponent<playermove>())
      body->gabisagerak = true;
    else
      links_.report("player", "object \"" + rig->path() + "\" has no playermove to lock");
  }
  if (liat* turner = links_(liatt, "liatt")) turner->playerliat = true;
  startSequence(pingsan());
}

// `field` only labels the error report; the object to animate is already resolved by the caller.
void pintujamsker::play(engine::SceneObject& on, const char* field, const char* state) {
  if (auto* animator = on.getComponent<engine::anim::Animator>())
    animator->Play(state);
  else
    links_.report(field,
                  "object \"" + on.path() + "\" has no Animator to play \"" + state + "\" with");
}

engine::Sequence pintujamsker::pingsan() {
  // Each wait counts from the step before it, so changing one shifts all later steps: with 12 here
  // the blow would sound at 18.4 seconds instead of 16.4.
  co_await engine::wait(10);
  links_.show(kameraazoom, "kameraazoom");
  if (liat* turner = links_(liatt, "liatt")) turner->enabled(false);
  links_.hide(player, "player");
  co_await engine::wait(6);
  // Links are resolved again after a wait rather than kept in locals, since a raw pointer held
  // across a suspension could outlive its object.
  if (engine::SceneObject* troktrok = links_(dadozadi, "dadozadi"))
    play(*troktrok, "dadozadi", blowState);
  co_await engine::wait(0.4);
  if (auto* blow = links_(pukulsfx, "pukulsfx")) blow->Play();
  links_.hide(sfx, "sfx");
  // Alpha is written directly, so the black arrives in one step with the blow, without the
  // `fadein` flag that troktriger uses.
  if (transisi* fade = links_(trans, "trans"))
    if (fade->canv) fade->canv->alpha(1);
  co_await engine::wait(5);
  // With an empty name the sequence ends in a report, and nothing here lifts the black again.
  if (scene.empty())
    links_.report("scene", "no scene to load after the knock-out");
  else
    engine().loadScene(scene);
}

namespace {
const bool registered = [] {
  engine::reflect::Class<pintujamsker>("pintujamsker")
      .base<interak>()
      .requiredField("liatt", &pintujamsker::liatt)
      .requiredField("player", &pintujamsker::player)
      .requiredField("dadozadi", &pintujamsker::dadozadi)
      .requiredField("trans", &pintujamsker::trans)
      .requiredField("sfx", &pintujamsker::sfx)
      .requiredField("pukulsfx", &pintujamsker::pukulsfx)
      .requiredField("kameraazoom", &pintujamsker::kameraazoom)
      .requiredField("scene", &pintujamsker::scene);
  return true;
}();
}  // namespace
