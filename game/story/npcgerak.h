// The chaser's movement. Each frame: with `ngejar` its agent is sent to `tujuan`'s current place,
// the running state `animlari` plays (one already playing goes on) and the footsteps sound;
// without it the footsteps stop. Then, with `ngejar2`, the same towards `tujuan2` (the waiting
// point while the player is safe), which wins when both are set. With neither the chaser walks
// on to its last destination in silence.
#pragma once

#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_agent.h"
#include "game/story/StoryLinks.h"

class npcgerak : public engine::Behaviour {
 public:
  engine::Handle<engine::nav::NavAgent> nav;           // moves it over the mesh
  engine::Handle<engine::audio::AudioSource> sfxkaki;  // footsteps, on while running
  bool ngejar = false;                                 // run to `tujuan`
  bool ngejar2 = false;                                // run to `tujuan2`
  engine::Handle<engine::Transform> tujuan;            // the chase target
  engine::Handle<engine::Transform> tujuan2;           // the waiting point
  engine::Handle<engine::anim::Animator> anim;         // the chaser's animation
  std::string animlari = "lari";                       // the running state

 protected:
  void onFrame() override;

 private:
  void runTo(const engine::Handle<engine::Transform>& goal, const char* field);
  void footsteps(bool on);

  StoryLinks links_{*this};
};
