// Any interactable that only shows its prompt, or, with `trigertroktrok`, wakes the chaser: the
// first click loses the collider (it cannot be clicked twice) and starts `trokngejar`: the
// chaser's state "diemsilat" ("trok trok sedang ancang ancang"), 5 seconds of wind-up, then "trok
// trok ngejar!", the capture trigger on the player is shown, the chase starts and this object
// hides itself.
#pragma once

#include "engine/core/scene_object.h"
#include "engine/core/sequence.h"
#include "game/player/interak.h"
#include "game/story/StoryLinks.h"

class interakapapun : public interak {
 public:
  static constexpr const char* windUpState = "diemsilat";

  bool trigertroktrok = false;                         // a click wakes the chaser
  engine::Handle<engine::SceneObject> trok;            // the chaser (npcgerak, Animator)
  engine::Handle<engine::SceneObject> trigerdiplayer;  // the capture trigger on the player

 protected:
  void interaksi() override;

 private:
  engine::Sequence trokngejar();

  StoryLinks links_{*this};
};
