/*
 * Counts uses of the switch, steers the chaser, and registers both types by name during static
 * initialization.
 */
#include "tests/game/player/room_types.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"

void roomlampu::interaksi() {
  ++uses;
  engine::log::info("lampu dipakai");
}

void roomlampu::interaksi2() { ++seconds; }

void roomchaser::onFrame() {
  auto* agent = object().getComponent<engine::nav::NavAgent>();
  // Set again on each call because the target can move; a missing agent or target skips it.
  if (agent && target) agent->SetDestination(target->position());
}

namespace {
// The bool exists so that its initializer runs the registration without an explicit call.
const bool registered = [] {
  engine::reflect::Class<roomlampu>("roomlampu").base<interak>();
  engine::reflect::Class<roomchaser>("roomchaser")
      .base<engine::Behaviour>()
      .field("target", &roomchaser::target);
  return true;
}();
}  // namespace
