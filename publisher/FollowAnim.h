// Makes the animation state machine on its own scene object mirror `source`, frame by frame, so
// that two animated models move as one (a model and its shadow or reflection).
//
// Each frame, before animation advances: the follower takes `source`'s definition when that
// changed (in the same frame), its speed, culling mode, update mode and root motion, every
// parameter (a trigger set on the source is set on the follower, never cleared by it), and on
// every layer the source's current state at its normalised time. So the follower is forced into
// the source's state and phase whatever its own transitions would do. It plays that state again
// each frame, so events keyed at the start of its clips would fire every frame: give a
// follower's clips no events.
#pragma once

#include <memory>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

class FollowAnim : public engine::Behaviour {
 public:
  engine::Handle<engine::anim::Animator> source;

 protected:
  void onCreate() override;
  void onFrame() override;

 private:
  friend struct FollowAnimRegistration;
  // The name of the definition copied last ("" for none).
  std::string racName() const { return rac ? rac->name : std::string(); }

  engine::Handle<engine::anim::Animator> self;
  std::shared_ptr<const engine::anim::StateMachineDefinition> rac;
};
