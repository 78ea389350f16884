/*
 * Switches the chaser between its two goals as the player crosses a trigger volume. Enter and
 * leave mirror each other and write both flags of the same `npcgerak`, whose `onFrame` reads them.
 */
#include "game/story/jonaaman.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/story/npcgerak.h"

namespace {
constexpr const char* playerTag = "Player";
}

void jonaaman::onTriggerEnter(engine::Component& other) {
  if (!other.object().hasTag(playerTag)) return;
  if (npcgerak* chaser = links_(dadozadi, "dadozadi")) {
    chaser->ngejar = false;
    chaser->ngejar2 = true;
  }
  engine::log::info("kamu masuk zona aman");
}

void jonaaman::onTriggerLeave(engine::Component& other) {
  if (!other.object().hasTag(playerTag)) return;
  if (npcgerak* chaser = links_(dadozadi, "dadozadi")) {
    // Must be cleared: `npcgerak::onFrame` handles `ngejar2` after `ngejar`, so left set it would
    // still decide the destination.
    chaser->ngejar2 = false;
    chaser->ngejar = true;
  }
  engine::log::info("kamu masuk zona troktrokg");
}

namespace {
const bool registered = [] {
  engine::reflect::Class<jonaaman>("jonaaman")
      .base<engine::Behaviour>()
      .requiredField("dadozadi", &jonaaman::dadozadi);
  return true;
}();
}  // namespace
