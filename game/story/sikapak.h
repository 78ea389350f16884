// The axe, a piece of wood, or both, as an interactable.
//
// Clicked: the axe (`inikapak`) is taken ("kapak berhasil diambil!", the pick-up sound, the
// scene's axe state counts it, the axe lying in the house is hidden). Then the wood (`inikayu`)
// is cut (the chopping sound, the wood hides) if the axe is in hand already, else "butuh kapak
// untuk memotong kayu" locks the player and plays `dialg`, whose end frees the player again.
// The axe shows in the hand only from the next frame, so one object that is both plays the
// dialog on the first click and is cut on the second.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/scene_object.h"
#include "game/player/interak.h"
#include "game/story/StoryLinks.h"

class pagermanage;
class dmanagerkeren;

class sikapak : public interak {
 public:
  bool inikapak = false;                                // this object is the axe
  bool inikayu = false;                                 // this object is a piece of wood
  engine::Handle<engine::SceneObject> kapakk;           // the axe lying in the house
  engine::Handle<engine::audio::AudioSource> ambilsfx;  // the pick-up sound
  engine::Handle<engine::audio::AudioSource> kayusfx;   // the chopping sound
  engine::Handle<pagermanage> pagerm;                   // the scene's axe state
  engine::Handle<dmanagerkeren> dialg;  // plays when the wood is clicked without the axe

 protected:
  void interaksi() override;

 private:
  StoryLinks links_{*this};
};
