// Turns its own object, or the player's camera, towards a target, easing out: each frame closes
// `speed` of the remaining angle (not scaled by the frame time, so a turn's length follows the
// frame rate). While it turns the camera it keeps the scene's `player` look switched off, and
// gives it back when asked through `playergaliat`: from that frame the body faces where the
// camera was left looking and the camera keeps only its pitch, so view and walking agree.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"
#include "engine/core/transform.h"

class liat : public engine::Behaviour {
 public:
  engine::Handle<engine::Transform> target;  // what to look at
  float speed = 0.05f;                       // share of the remaining turn done per frame
  bool ngeliat = false;                      // turn this object towards `target`
  engine::Handle<engine::Transform> playercam;
  bool playerliat = false;    // turn `playercam` towards `target`, the player's look suspended
  bool playergaliat = false;  // one-frame request: end `playerliat`, give the look back

 protected:
  void onFrame() override;

 private:
  // One eased step of `turned` towards `target`; false (nothing turned) when the two sit at the
  // same place, where no direction exists.
  bool turn(engine::Transform& turned);
  void setPlayerLook(bool on);

  glm::quat rotgoal{1, 0, 0, 0};  // the last computed goal rotation
  glm::vec3 dir{0, 0, 1};         // the last computed unit direction to the target

  friend struct liatRegistration;
};
