// One side dish, an interactable. Clicked: the pick-up sound, "ambil lauk: " and the dish's
// name, and one more on the hunt's count. A plain dish then hides itself. The noodles
// (`inimie`) lose their collider instead, stay in view, and reveal the chaser (`troktrokmuncul`):
// "awas ada trok trok..", the player locked with the look switched off while `liatt` turns its
// own object to its target; 9 seconds later the look and movement are given back, `liatt` is
// switched off, the chase starts, the chase sound is shown and the noodles disappear.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/scene_object.h"
#include "engine/core/sequence.h"
#include "game/player/interak.h"
#include "game/story/StoryLinks.h"

class laukmanager;
class liat;
class npcgerak;

class ambillauk : public interak {
 public:
  engine::Handle<engine::audio::AudioSource> sfxambil;  // the pick-up sound
  engine::Handle<laukmanager> lauk;                     // the hunt
  bool inimie = false;                                  // this dish is the noodles
  engine::Handle<liat> liatt;                   // turns its own object while the chaser is revealed
  engine::Handle<npcgerak> dadozadi;            // the chaser
  engine::Handle<engine::SceneObject> sfxtrok;  // the chase sound, shown when the chase starts

 protected:
  void interaksi() override;

 private:
  engine::Sequence troktrokmuncul();

  StoryLinks links_{*this};
};
