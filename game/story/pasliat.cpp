/*
 * Polls a ray from a separate eye transform while a flag is set, and turns the first hit into a
 * one-time hiding of this component's own object, not of the object hit.
 */
#include "game/story/pasliat.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/physics.h"

void pasliat::onFrame() {
  // Unarmed, a hit changes nothing: the ray is not cast at all.
  if (!inijamsker) return;
  engine::Transform* eye = links_(mata, "mata");
  if (!eye) return;
  auto* physics = engine().service<engine::physics::Physics>();
  if (!physics) return;
  // `liatsiapa` is used as a bit mask, not a layer number: 8 (1 << 3) selects layer 3.
  const auto hit = physics->raycast(eye->position(), eye->forward(), jarak,
                                    static_cast<engine::LayerMask>(liatsiapa));
  if (!hit || !hit->object) return;
  object().setActive(false);
  engine::log::info("jamsker " + hit->object->name());
  // Still reached after the object is hidden, so showing it again does not fire the scare until
  // the flag is set anew.
  inijamsker = false;
}

namespace {
const bool registered = [] {
  engine::reflect::Class<pasliat>("pasliat")
      .base<engine::Behaviour>()
      .requiredField("mata", &pasliat::mata)
      .field("jarak", &pasliat::jarak)
      .field("liatsiapa", &pasliat::liatsiapa)
      .field("inijamsker", &pasliat::inijamsker);
  return true;
}();
}  // namespace
