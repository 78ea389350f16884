// A zone in front of a chair, a bed, or both, in which "Space" sits or lays the player down and
// stands them up again.
//
// The player's collider (tag "Player") entering a chair zone sets `bisaduduk` and shows the
// prompt `textString` ("pencet space untuk duduk"); a bed zone sets `bisatidur` ("pencet space
// untuk tiduran", no prompt); leaving hides the prompt and clears the flags. Each frame, chair
// first, then bed, "Space" in the zone toggles `lgiduduk` / `lgitiduran`: down swaps the free
// rig for the seated or lying one and switches the scene's flashlight (senterr) off, component
// included; up swaps back and gives the flashlight component back, its light still off. Hiding
// the free rig does not count as leaving, so the next "Space" stands the player up in place.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "game/story/StoryLinks.h"

class trigerteks;

class duduktidur : public engine::Behaviour {
 public:
  bool bisaduduk = false;                           // in a chair zone
  bool lgiduduk = false;                            // seated
  bool iniduduk = false;                            // this zone is a chair
  bool initidur = false;                            // this zone is a bed
  engine::Handle<engine::SceneObject> player;       // the free player rig
  engine::Handle<engine::SceneObject> playerduduk;  // the seated rig
  engine::Handle<engine::SceneObject> playertidur;  // the lying rig
  engine::Handle<trigerteks> teks;                  // the prompt label
  std::string textString = "duduk_space";           // prompt to sit with "Space"

  bool inBedZone() const { return bisatidur; }
  bool lying() const { return lgitiduran; }

 protected:
  void onFrame() override;
  void onTriggerEnter(engine::Component& other) override;
  void onTriggerLeave(engine::Component& other) override;

 private:
  friend struct duduktidurRegistration;

  // Down (`down`) or up: the free rig swaps with `rig` and the flashlight follows.
  void swap(const engine::Handle<engine::SceneObject>& rig, const char* rigField, bool down);
  void flashlight(bool standing);

  bool bisatidur = false;   // in a bed zone
  bool lgitiduran = false;  // lying
  StoryLinks links_{*this};
};
