// A second waking: the dialog plays on the first frame, after the translators' first frame (so
// its first line is read translated); when it is over ("liat jam!") the prompt
// shows `textString` each frame, and "Space" gets the player up: the lying rig swaps for the free
// one, and the flashlight and `trigerhp` are shown.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "game/story/StoryLinks.h"

class dmanagerkeren;
class trigerteks;

class cumamimpi : public engine::Behaviour {
 public:
  engine::Handle<dmanagerkeren> dialg;              // plays on the first frame
  engine::Handle<engine::SceneObject> senterr;      // the flashlight object
  engine::Handle<engine::SceneObject> player;       // the free player rig
  engine::Handle<engine::SceneObject> playertidur;  // the lying rig
  engine::Handle<engine::SceneObject> trigerhp;     // shown on getting up
  bool bangunnn = false;                            // from the dialog's end until getting up
  engine::Handle<trigerteks> teksss;                // the prompt label
  std::string textString = "bangun_space";          // prompt to get up with "Space"

  // The dialog's end.
  void bangun();

 protected:
  void onFirstFrame() override;
  void onFrame() override;

 private:
  StoryLinks links_{*this};
};
