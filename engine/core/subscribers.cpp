/*
 * Numbers subscriptions from one shared atomic counter.
 */
#include "engine/core/subscribers.h"

#include <atomic>

namespace engine::detail {

int nextSubscriptionToken() {
  static std::atomic<int> last{0};
  // The first token is 1; add() returns 0 for an empty callback.
  return ++last;
}

}  // namespace engine::detail
