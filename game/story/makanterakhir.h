// The last meal at the table, an interactable. Clicked, it loses its collider, hides its guide
// marker, shows the big clock and the meal cut-scene (its timeline plays on becoming active):
// "katsin troktrok mulai..". The cut-scene calls `liatjam` (the camera turns to the clock),
// `liattroktrok` (the clock's look ends and the camera turns to troktrok, and is not given back)
// and `pindahscene` with the next scene's name.
#pragma once

#include <string>

#include "engine/core/scene_object.h"
#include "game/player/interak.h"
#include "game/story/StoryLinks.h"

class liat;

class makanterakhir : public interak {
 public:
  engine::Handle<engine::SceneObject> marker;   // the guide marker at the meal
  engine::Handle<engine::SceneObject> jamgede;  // the big clock
  engine::Handle<engine::SceneObject> katsin;   // the meal cut-scene
  engine::Handle<liat> liat1;                   // turns the camera to the clock
  engine::Handle<liat> liat2;                   // turns the camera to troktrok

  // Called by the meal cut-scene.
  void liatjam();
  void liattroktrok();
  void pindahscene(std::string scene);

 protected:
  void interaksi() override;

 private:
  StoryLinks links_{*this};
};
