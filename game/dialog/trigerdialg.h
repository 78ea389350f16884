// A volume that starts its dialog the first time the player (the collider tagged "Player")
// walks in. When the player walks out, the volume's own collider is disabled, so it never fires
// again.
#pragma once

#include "engine/core/component.h"
#include "game/dialog/dmanagerkeren.h"

class trigerdialg : public engine::Behaviour {
 public:
  engine::Handle<dmanagerkeren> dialg;  // started on entry

 protected:
  void onTriggerEnter(engine::Component& other) override;
  void onTriggerLeave(engine::Component& other) override;
};
