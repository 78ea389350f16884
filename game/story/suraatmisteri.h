// The mysterious letter, an interactable that starts the hunt for the side dishes.
//
// Clicked, the letter on the table vanishes (its collider and mesh are switched off, so it
// cannot be clicked again), the letter is shown on screen, the camera turns to `liatt`'s target
// with the player locked, and the flickering lamp and the noodles appear. Five seconds later
// (`oke`) the look is given back, the player is free, the table counter is shown, the hunt is on
// and the letter's object hides itself.
#pragma once

#include "engine/core/scene_object.h"
#include "game/player/interak.h"
#include "game/story/StoryLinks.h"

class player;
class liat;
class laukmanager;

class suraatmisteri : public interak {
 public:
  engine::Handle<engine::SceneObject> suratUI;     // the letter on screen
  engine::Handle<engine::SceneObject> uidimeja;    // the counter at the table
  engine::Handle<engine::SceneObject> lampukedip;  // a flickering lamp
  engine::Handle<::player> plyer;                  // not read by any logic
  engine::Handle<laukmanager> lauk;                // the hunt
  engine::Handle<engine::SceneObject> mi;          // the noodles, the first dish
  engine::Handle<liat> liatt;                      // turns the camera while the letter is read

  // The delayed call 5 seconds after the click.
  void oke();

 protected:
  void interaksi() override;

 private:
  StoryLinks links_{*this};
};
