// Test-only components of the room: a switch to use and an agent that chases a target.
#pragma once

#include "engine/core/transform.h"
#include "engine/nav/nav_agent.h"
#include "game/player/interak.h"

// Logs "lampu dipakai" and counts each use.
class roomlampu : public interak {
 public:
  int uses = 0;
  int seconds = 0;

 protected:
  void interaksi() override;
  void interaksi2() override;
};

// Sends the NavAgent on its own object towards `target` every frame.
class roomchaser : public engine::Behaviour {
 public:
  engine::Handle<engine::Transform> target;

 protected:
  void onFrame() override;
};
