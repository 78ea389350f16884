/*
 * Gives each callback event a random id and sends that id to the SDK as the sole argument of a
 * rewarded video. Registering the event is left to AdEventManager, and Release goes back there.
 */
#include "publisher/CallbackEvent.h"

#include <random>

#include "engine/ads/ad_sdk.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "publisher/AdEventManager.h"

namespace AdEvent {

CallbackEvent::CallbackEvent() : id(FreshId()) {}

std::string CallbackEvent::FreshId() {
  static const char digits[] = "0123456789abcdef";
  engine::Engine* e = engine::Engine::current();
  std::random_device fallback;  // only without an engine
  auto digit = [&](int low, int high) {
    // The fallback leaves `high` out, so digit(0, 16) gives 0 to 15, the valid indexes of
    // `digits`.
    return e ? e->random().range(low, high) : low + static_cast<int>(fallback() % (high - low));
  };
  std::string out;
  out.reserve(36);
  for (int i = 0; i < 32; ++i) {
    if (i == 8 || i == 12 || i == 16 || i == 20) out += '-';
    int v = digit(0, 16);
    if (i == 12) v = 4;                // version 4: random
    // `i` counts digits without the dashes, so 16 is the first digit of the fourth group. Only two
    // random bits survive: 13 gives 8 + 1, written "9".
    if (i == 16) v = 8 + (v & 3);      // the variant of the usual form
    out += digits[v];
  }
  return out;
}

void CallbackEvent::Post() const {
  engine::Engine* e = engine::Engine::current();
  if (!e) {
    engine::log::error("CallbackEvent.Post: no engine is running; no rewarded video is asked");
    return;
  }
  engine::ads::sdk(*e).showRewardVideo({engine::reflect::Value::of(id)});
}

void CallbackEvent::Release() const { AdEventManager::ReleaseEvent(*this); }

}  // namespace AdEvent
