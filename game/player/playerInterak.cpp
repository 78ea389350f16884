/*
 * Finds what the player is aiming at and passes a release of the pointer on to it. Each frame
 * starts from the idle dot and an empty prompt, casts one ray, and replaces both only on a hit, so
 * neither has to be undone when the aim moves away. The Notify flag is different: it lives in the
 * overlay's control state and is set or cleared explicitly.
 */
#include "game/player/playerInterak.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/input/devices.h"
#include "engine/physics/physics.h"
#include "engine/ui/event_system.h"
#include "game/player/interak.h"
#include "input/CanvasCtrl.h"
#include "input/InputInject.h"

void playerInterak::onFirstFrame() { playerui = object().getComponent<playerUi>(); }

interak* playerInterak::cast() const {
  if (!InterakSc || interakRange <= 0) return nullptr;
  auto* physics = engine().service<engine::physics::Physics>();
  if (!physics) return nullptr;
  const auto hit = physics->raycast(InterakSc->position(), InterakSc->forward(), interakRange,
                                    static_cast<engine::LayerMask>(mask));
  if (!hit || !hit->object) return nullptr;
  // A nearest hit without an interak gives null instead of a search further along the ray, so a
  // wall within the mask hides what stands behind it.
  return hit->object->getComponent<interak>();
}

void playerInterak::prompt(const std::string& text) {
  if (playerui && playerui->Promptteks) playerui->Promptteks->text(text);
}

void playerInterak::onFrame() {
  if (titik) titik->color = wrnanormal;
  prompt("");

  interak* thing = cast();
  // Stored before the early return, so aimed() also turns null in the frame in which the aim is
  // lost.
  aimed_ = thing;
  CanvasCtrl* ctrl = InputInject::Ctrl();
  if (!thing) {
    // Masks out this one bit, so the other flags in the state survive.
    if (ctrl) ctrl->CurState(ctrl->CurState() & ~Op::Notify);
    return;
  }
  if (ctrl) ctrl->CurState(ctrl->CurState() | Op::Notify);
  prompt(thing->promptMasage);
  if (titik) titik->color = wrnatriger;
  const engine::input::Devices* devices = engine().service<engine::input::Devices>();
  // A release that ends a press on a control (an on-screen button, a menu's button) was meant
  // for the control, not for the thing in front of the player.
  if (devices && devices->primaryPointer().wentUp && !engine::ui::EventSystem::releaseTaken(engine()))
    thing->interaksi();
}

struct playerInterakRegistration {
  static void run() {
    using engine::reflect::Access;
    engine::reflect::Class<playerInterak>("playerInterak")
        .base<engine::Behaviour>()
        .field("InterakSc", &playerInterak::InterakSc, Access::Private)
        .field("interakRange", &playerInterak::interakRange, Access::Private)
        .field("mask", &playerInterak::mask, Access::Private)
        .field("titik", &playerInterak::titik, Access::Private)
        .field("wrnanormal", &playerInterak::wrnanormal)
        .field("wrnatriger", &playerInterak::wrnatriger)
        .field("playerui", &playerInterak::playerui, Access::Private);
  }
};

namespace {
const bool registered = [] {
  playerInterakRegistration::run();
  return true;
}();
}  // namespace
