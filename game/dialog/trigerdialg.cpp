/*
 * Filters trigger callbacks by tag and passes the player's entry on to the linked dialog manager;
 * without one, entry does nothing, yet leaving still switches the collider off.
 */
#include "game/dialog/trigerdialg.h"

#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"

namespace {
constexpr const char* playerTag = "Player";
}

void trigerdialg::onTriggerEnter(engine::Component& other) {
  if (other.object().hasTag(playerTag) && dialg) dialg->mulaidialg();
}

void trigerdialg::onTriggerLeave(engine::Component& other) {
  if (!other.object().hasTag(playerTag)) return;
  // Only the collider is disabled; the scene object itself stays active.
  if (auto* volume = object().getComponent<engine::physics::Collider>()) volume->enabled(false);
}

namespace {
const bool registered = [] {
  engine::reflect::Class<trigerdialg>("trigerdialg")
      .base<engine::Behaviour>()
      .field("dialg", &trigerdialg::dialg);
  return true;
}();
}  // namespace
