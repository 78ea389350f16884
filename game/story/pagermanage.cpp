/*
 * Polls two flags that other components write, and turns them each frame into permission to cut, a
 * visible hand axe and a swing per press.
 */
#include "game/story/pagermanage.h"

#include "engine/anim/animator.h"
#include "engine/input/devices.h"

void pagermanage::onFrame() {
  // Retiring just stops this pass: an axe already shown stays shown and `bisabukapager` keeps its
  // last value.
  if (udhsemua || kapak != 1) return;
  // Set before the hand axe is looked up, so a missing `kapakditangan` does not take away the
  // right to cut.
  bisabukapager = true;
  engine::SceneObject* hand = links_(kapakditangan, "kapakditangan");
  if (!hand) return;
  if (!hand->activeSelf()) hand->setActive(true);
  const engine::input::Devices* devices = engine().service<engine::input::Devices>();
  if (!devices || !devices->primaryPointer().wentDown) return;
  if (auto* animator = hand->getComponent<engine::anim::Animator>())
    animator->SetTrigger(swingTrigger);
  else
    links_.report("kapakditangan",
                  "object \"" + hand->path() + "\" has no Animator to swing the axe with");
}

namespace {
const bool registered = [] {
  engine::reflect::Class<pagermanage>("pagermanage")
      .base<engine::Behaviour>()
      // Before the default order: see the header.
      .executionOrder(-100)
      .field("kapak", &pagermanage::kapak)
      .field("bisabukapager", &pagermanage::bisabukapager)
      .requiredField("kapakditangan", &pagermanage::kapakditangan)
      .field("udhsemua", &pagermanage::udhsemua);
  return true;
}();
}  // namespace
