/*
 * Starts one dialog from two sources, a per-frame key check and a trigger volume, until the
 * player's exit deactivates the object.
 */
#include "game/dialog/trigerdkeren.h"

#include "engine/core/scene_object.h"
#include "input/InputInject.h"

namespace {
constexpr const char* playerTag = "Player";
}

void trigerdkeren::onFrame() {
  // `mencet` gates only the key; entering the volume starts the dialog whatever its value.
  if (!mencet || !dialg) return;
  ::InputCtrl* input = InputInject::InputCtrl();
  if (input && input->Player().Space().WasPerformedThisFrame()) dialg->mulaidialg();
}

void trigerdkeren::onTriggerEnter(engine::Component& other) {
  if (other.object().hasTag(playerTag) && dialg) dialg->mulaidialg();
}

void trigerdkeren::onTriggerLeave(engine::Component& other) {
  if (other.object().hasTag(playerTag)) object().setActive(false);
}

namespace {
const bool registered = [] {
  engine::reflect::Class<trigerdkeren>("trigerdkeren")
      .base<engine::Behaviour>()
      .field("dialg", &trigerdkeren::dialg)
      .field("mencet", &trigerdkeren::mencet);
  return true;
}();
}  // namespace
