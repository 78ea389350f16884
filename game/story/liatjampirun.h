// The clock that shows the time of the pre-dawn meal, an interactable, and the ending.
//
// Clicked in the dark it only asks for the light ("nyalain lampu dulu!", `dialglampu`) and stays
// clickable. Clicked with the switch's lamp on it loses its collider, hides the flashlight and
// the guide marker and plays `dialg`; at that dialog's end (`katsin`) the cursor and both
// dialogs' objects are hidden, "katsin ending dimulai..", the ending cut-scene on `katsinn`
// plays and the player rig is hidden. The cut-scene calls `videotroktrok` (the phone swaps) and
// `keluarrr`: the prompt shows `textString`, and "Space", asked from that frame on, darkens the
// screen, hides the prompt and the video, and 11 seconds later the scene "menu" loads.
#pragma once

#include <string>

#include "engine/core/scene_object.h"
#include "engine/core/sequence.h"
#include "game/player/interak.h"
#include "game/story/StoryLinks.h"

class dmanagerkeren;
class saklar;
class transisi;
class trigerteks;

class liatjampirun : public interak {
 public:
  static constexpr const char* menuScene = "menu";

  engine::Handle<dmanagerkeren> dialg;              // the dialog before the ending
  engine::Handle<engine::SceneObject> katsinn;      // carries the ending's timeline
  engine::Handle<engine::SceneObject> player;       // the free player rig
  engine::Handle<engine::SceneObject> senter;       // the flashlight object
  engine::Handle<engine::SceneObject> marker;       // the guide marker at the clock
  engine::Handle<engine::SceneObject> kursor;       // the on-screen cursor
  engine::Handle<saklar> saklarr;                   // the switch whose lamp is tested
  engine::Handle<dmanagerkeren> dialglampu;         // the dialog asking for the light
  engine::Handle<transisi> trans;                   // the scene's fade
  engine::Handle<trigerteks> teks;                  // the prompt label
  engine::Handle<engine::SceneObject> troktrokvid;  // the troktrok video
  engine::Handle<engine::SceneObject> hp1;          // the phone before the swap
  engine::Handle<engine::SceneObject> hp2;          // the phone after the swap
  std::string textString = "kembali_space";         // prompt to return with "Space"

  // The end of `dialg`.
  void katsin();
  // Called by the ending cut-scene.
  void videotroktrok();
  void keluarrr();

 protected:
  void interaksi() override;

 private:
  engine::Sequence kluar();

  StoryLinks links_{*this};
};
