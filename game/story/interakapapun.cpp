/*
 * Turns one click into a delayed chase. `interaksi` does what must happen at once and leaves the
 * rest to the `trokngejar` sequence, which suspends between the warning and the chase. Linked
 * objects are looked up through `links_` at the moment of use, and a component missing on one of
 * them is reported without stopping the later steps.
 */
#include "game/story/interakapapun.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "game/story/npcgerak.h"

void interakapapun::interaksi() {
  if (!trigertroktrok) return;
  startSequence(trokngejar());
  if (auto* collider = object().getComponent<engine::physics::Collider>()) collider->enabled(false);
}

engine::Sequence interakapapun::trokngejar() {
  if (engine::SceneObject* chaser = links_(trok, "trok")) {
    if (auto* animator = chaser->getComponent<engine::anim::Animator>())
      animator->Play(windUpState);
    else
      links_.report("trok", "object \"" + chaser->path() + "\" has no Animator");
  }
  engine::log::info("trok trok sedang ancang ancang");
  co_await engine::wait(5);
  engine::log::info("trok trok ngejar!");
  links_.show(trigerdiplayer, "trigerdiplayer");
  // Looked up again, because the earlier pointer ended with its `if` and predates the five-second
  // wait.
  if (engine::SceneObject* chaser = links_(trok, "trok")) {
    if (auto* movement = chaser->getComponent<npcgerak>())
      movement->ngejar = true;
    else
      links_.report("trok", "object \"" + chaser->path() + "\" has no npcgerak to chase with");
  }
  // Comes after the last wait, so no step of the sequence is left to run once the object is
  // inactive.
  object().setActive(false);
}

namespace {
const bool registered = [] {
  engine::reflect::Class<interakapapun>("interakapapun")
      .base<interak>()
      .field("trigertroktrok", &interakapapun::trigertroktrok)
      .field("trok", &interakapapun::trok)
      .field("trigerdiplayer", &interakapapun::trigerdiplayer);
  return true;
}();
}  // namespace
