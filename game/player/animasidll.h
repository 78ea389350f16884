// The walking animation and the footsteps of the player. Each frame it sets the animator's bool
// "gerak" while "Move" is deflected and switches the footstep sound (the sound source on its own
// object) on with it; while running is allowed and "Dash" is held (and the player is not
// exhausted), the running sound plays instead of the footsteps. The running sound follows the
// key, not `lari`: it also plays in the one frame in which the bar is empty and the exhaustion
// has not begun. While the player may not move, all of it is off.
#pragma once

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "game/player/playermove.h"

class animasidll : public engine::Behaviour {
 public:
  engine::Handle<engine::audio::AudioSource> larisfx;  // the running sound

 protected:
  void onFirstFrame() override;
  void onFrame() override;

 private:
  friend struct animasidllRegistration;

  void gerak(bool on);
  static void sound(engine::audio::AudioSource* source, bool on);

  engine::Handle<engine::anim::Animator> anim;         // on its own object
  engine::Handle<playermove> move;                     // the scene's
  engine::Handle<engine::audio::AudioSource> kakisfx;  // footsteps, on its own object
};
