// Advertisements on the press of a start button: the second kind of interstitial, then the box
// advertisement. It listens to the button on its own scene object (an error without one);
// whatever else the button does comes from its other calls in the scene data.
#pragma once

#include "engine/core/component.h"

class GameStart : public engine::Behaviour {
 public:
  void GameStart_OnClicked();

 protected:
  void onCreate() override;
};
