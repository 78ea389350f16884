// The running zoom, on the camera: while `playerscript` runs, the camera's field of view eases
// towards 75 degrees (closing min(1, 9 × frame time) of the gap each frame), otherwise back
// towards `normal` at the rate `smothOut`. Scaled time: a pause holds the view.
#pragma once

#include "engine/core/component.h"
#include "engine/visual/camera.h"
#include "game/player/playermove.h"

class zoommkamera : public engine::Behaviour {
 public:
  static constexpr float runFieldOfView = 75;
  static constexpr float runRate = 9;

  int normal = 64;                          // degrees, vertical
  float smothOut = 7;                       // the rate of easing back to `normal`
  engine::Handle<playermove> playerscript;  // whose `lari` is watched

 protected:
  void onFrame() override;

 private:
  engine::Handle<engine::Camera> camera_;
};
