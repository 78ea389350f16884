// The alarm of the first waking: from the eyes opening to the ringing phone and its dialog.
//
// Five seconds into the scene the hint to open the eyes is shown (`teksmunc`). While `cek` is
// set, holding "F" hides the hint, and once the fade's eye-opening mode has ended (the eyes are
// open) the alarm is scheduled: "alarm bentar lagi bunyi..", and 8 seconds later (`nyala`)
// "alarm bunyi..", the silent phone swaps for the ringing one and `dialg` starts. When that
// dialog is over (`matiin`): "ambil hp dan matikan alarm", and the phone is offered with its
// guide marker. Waits are delayed calls on scaled time.
#pragma once

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "game/story/StoryLinks.h"

class transisi;
class dmanagerkeren;

class alarmbunyi : public engine::Behaviour {
 public:
  engine::Handle<transisi> trans;       // the scene's fade; eyes closed while `manualfaadeout`
  bool cek = true;                      // until the alarm has been scheduled
  engine::Handle<dmanagerkeren> dialg;  // plays when the alarm rings
  engine::Handle<engine::SceneObject> bukamatateks;  // the hint to open the eyes
  engine::Handle<engine::SceneObject> hpmati;        // the silent phone
  engine::Handle<engine::SceneObject> hpalarm;       // the ringing phone
  engine::Handle<engine::SceneObject> trigerhp;      // lets the player pick the phone up
  engine::Handle<engine::SceneObject> marker;        // the guide marker above the phone

  // Delayed calls and the dialog's end, by name.
  void teksmunc();
  void nyala();
  void matiin();

 protected:
  void onFirstFrame() override;
  void onFrame() override;

 private:
  void trigeralarm();

  StoryLinks links_{*this};
};
