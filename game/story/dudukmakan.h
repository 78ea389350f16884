// The zone at the table chair. While the player's collider (tag "Player") is inside, the prompt
// shows `textString`, and "Space" darkens the screen and, 6 seconds later (`duduk`), seats the
// player at the table (the free rig and the flashlight swap for the seated rig), clears the
// screen and offers the meal with its guide marker. Each "Space" schedules its own `duduk`.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "game/story/StoryLinks.h"

class trigerteks;
class transisi;

class dudukmakan : public engine::Behaviour {
 public:
  engine::Handle<engine::SceneObject> snter;        // the flashlight object
  engine::Handle<engine::SceneObject> player;       // the free player rig
  engine::Handle<engine::SceneObject> playerduduk;  // the seated rig at the table
  bool bisaduduk = false;                           // the player is in the zone
  engine::Handle<trigerteks> tekss;                 // the prompt label
  engine::Handle<transisi> trans;                   // the scene's fade
  engine::Handle<engine::SceneObject> trigermakan;  // the meal's interactable
  engine::Handle<engine::SceneObject> marker;       // its guide marker
  std::string textString = "duduk_space";           // prompt to sit with "Space"

  // The delayed call 6 seconds after "Space".
  void duduk();

 protected:
  void onFrame() override;
  void onTriggerEnter(engine::Component& other) override;
  void onTriggerLeave(engine::Component& other) override;

 private:
  StoryLinks links_{*this};
};
