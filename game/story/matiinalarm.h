// The phone of the first waking, an interactable: picking it up, switching the alarm off, going
// back to sleep, the banging at the door and getting up.
//
// Clicked, it hides the guide marker and is held (`meganghp`): each frame the phone sits in the
// hand anchor `megangg` (and stays parented there) and the prompt shows `textString`. "Space"
// then silences it (its sound, its mesh and the first light on it or below it are switched off)
// and starts `tidurlgi`: 3 seconds later the prompt shows `textString2` ("pencet f untuk tidur
// lgi") and "F" performed in a frame, from that frame on, darkens the screen; 4 seconds later
// the banging and its dialog start, the screen is cleared at once and this object hides itself.
// The dialog's end (`berdiri`) darkens again and 5 seconds later (`bukapint`) swaps the lying rig
// for the free player with the flashlight and clears the screen. The end callback and the
// delayed call belong to the component and run although its object is hidden by then.
//
// Once the alarm is off, a click on the phone does nothing: the phone is in the hand already, and
// a second hold would put the prompt up again with nothing left to take it down.
#pragma once

#include <string>

#include "engine/core/scene_object.h"
#include "engine/core/sequence.h"
#include "engine/core/transform.h"
#include "game/player/interak.h"
#include "game/story/StoryLinks.h"

class trigerteks;
class transisi;
class dmanagerkeren;

class matiinalarm : public interak {
 public:
  engine::Handle<engine::SceneObject> marker;       // the guide marker, hidden on the click
  engine::Handle<engine::SceneObject> hp;           // the phone
  engine::Handle<engine::Transform> megangg;        // the anchor in the player's hand
  bool meganghp = false;                            // held, alarm not yet off
  engine::Handle<trigerteks> tekss;                 // the prompt label
  engine::Handle<transisi> trans;                   // the scene's fade
  engine::Handle<engine::SceneObject> gedorgedor;   // the banging (a sound object)
  engine::Handle<dmanagerkeren> dialg;              // the dialog of the banging
  engine::Handle<engine::SceneObject> senter;       // the flashlight object
  engine::Handle<engine::SceneObject> playertidur;  // the lying rig
  engine::Handle<engine::SceneObject> player;       // the free player rig
  std::string textString = "space_matiinalarm";     // prompt while the phone is held
  std::string textString2 = "f_tidurlgi";           // prompt after the alarm is off

  // The banging dialog's end, and the delayed call after it.
  void berdiri();
  void bukapint();

 protected:
  void interaksi() override;
  void onFrame() override;

 private:
  void silence(engine::SceneObject& phone);
  engine::Sequence tidurlgi();

  StoryLinks links_{*this};
  bool dimatikan_ = false;  // the alarm is off: the phone is not picked up again
};
