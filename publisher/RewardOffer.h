// A rewarded video offered from the scene data: Offer (bound to a button's press, say) asks for
// the video, and its grant delivers the by-name message `method`, with `argument`, to the active
// scene object named `target` (see AdUtils::ShowReward).
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/reflect/value.h"

class RewardOffer : public engine::Behaviour {
 public:
  std::string target;
  std::string method;
  engine::reflect::Value argument;

  void Offer();
};
