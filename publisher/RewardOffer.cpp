/*
 * Passes three values set in the scene data to AdUtils::ShowReward when Offer is called.
 */
#include "publisher/RewardOffer.h"

#include "engine/reflect/registry.h"
#include "publisher/AdUtils.h"

// The fields are read at the call, so a change made to them beforehand takes effect.
void RewardOffer::Offer() { AdUtils::ShowReward(target, method, argument); }

namespace {
const bool registered = [] {
  engine::reflect::Class<RewardOffer>("RewardOffer")
      .base<engine::Behaviour>()
      .field("target", &RewardOffer::target)
      .field("method", &RewardOffer::method)
      .field("argument", &RewardOffer::argument)
      .method("Offer", &RewardOffer::Offer);
  return true;
}();
}  // namespace
