// The capture trigger on the player. When a collider tagged "dadozadi" (the chaser) enters: the
// scare sound is shown, the stamina bar and the chase sound hidden; the chaser stops where it
// is and plays "diem"; the player can neither walk nor run; the axe in hand is retired; the
// camera object's own `liat` turns it to its target with the player's look switched off; "kamu
// ditangkap: " and the chaser's name are logged. Then `ulangg`: 7 seconds later the retry panel
// and the on-screen "R" button are shown, "R" performed (asked once per frame from then on)
// hides them and darkens the screen, and 6 seconds later "ulang.." and the scene `scene` loads.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/core/sequence.h"
#include "game/story/StoryLinks.h"

class liat;
class transisi;

class troktriger : public engine::Behaviour {
 public:
  static constexpr const char* chaserTag = "dadozadi";
  static constexpr const char* caughtState = "diem";

  engine::Handle<liat> liatt;  // on the camera object, which also carries the player's look
  engine::Handle<engine::SceneObject> ulangUI;     // the retry panel
  engine::Handle<engine::SceneObject> staminabar;  // the stamina bar, hidden on capture
  engine::Handle<engine::SceneObject> sfxtrok;     // the chase sound, silenced on capture
  engine::Handle<engine::SceneObject> jamskersfx;  // the capture scare sound
  engine::Handle<transisi> trans;                  // the scene's fade
  std::string scene;                               // loaded on retry: the current scene

 protected:
  void onTriggerEnter(engine::Component& other) override;

 private:
  void stopChaser(engine::SceneObject& chaser);
  engine::Sequence ulangg();

  StoryLinks links_{*this};
};
