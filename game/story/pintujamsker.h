// A door with troktrok behind it, an interactable. Clicked, it loses its collider, its scare
// sound starts, the door plays "pntubuka", the player is locked and the camera turns through the
// door (`liatt`). Then `pingsan`: 10 seconds later the close-up camera takes over, `liatt` is
// switched off and the player rig hidden; 6 seconds later troktrok plays "mukul1"; 0.4 seconds
// later the blow sounds, the scare sound stops and the screen turns black at once; 5 seconds
// later the scene `scene` loads. 21.4 seconds from the click to the new scene.
#pragma once

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/scene_object.h"
#include "engine/core/sequence.h"
#include "game/player/interak.h"
#include "game/story/StoryLinks.h"

class liat;
class transisi;

class pintujamsker : public interak {
 public:
  static constexpr const char* openState = "pntubuka";
  static constexpr const char* blowState = "mukul1";

  engine::Handle<liat> liatt;                           // turns the camera through the door
  engine::Handle<engine::SceneObject> player;           // the free rig; carries playermove
  engine::Handle<engine::SceneObject> dadozadi;         // troktrok behind the door
  engine::Handle<transisi> trans;                       // the scene's fade
  engine::Handle<engine::SceneObject> sfx;              // the door's scare sound
  engine::Handle<engine::audio::AudioSource> pukulsfx;  // the blow's sound
  engine::Handle<engine::SceneObject> kameraazoom;      // the close-up camera
  std::string scene = "labirin";                        // loaded after the knock-out

 protected:
  void interaksi() override;

 private:
  void play(engine::SceneObject& on, const char* field, const char* state);
  engine::Sequence pingsan();

  StoryLinks links_{*this};
};
