// A volume that starts its dialog when the player (the collider tagged "Player") walks in and,
// with `mencet`, whenever "Space" is pressed, wherever the player is. When the player walks out,
// the volume's scene object is hidden: volume and "Space" check end together, for good.
#pragma once

#include "engine/core/component.h"
#include "game/dialog/dmanagerkeren.h"

class trigerdkeren : public engine::Behaviour {
 public:
  engine::Handle<dmanagerkeren> dialg;  // started on entry and on "Space"
  bool mencet = false;                  // "Space" starts the dialog too

 protected:
  void onFrame() override;
  void onTriggerEnter(engine::Component& other) override;
  void onTriggerLeave(engine::Component& other) override;
};
