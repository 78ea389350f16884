// The light switch, an interactable: a click toggles `lampuidup` and plays the click. Each frame
// the lamp is enabled exactly while `lampuidup` is set, so a lamp switched off by other means
// comes back on.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/visual/light.h"
#include "game/player/interak.h"
#include "game/story/StoryLinks.h"

class saklar : public interak {
 public:
  bool lampuidup = false;                          // the lamp is on
  engine::Handle<engine::Light> lmp;               // the lamp
  engine::Handle<engine::audio::AudioSource> sfx;  // the click

 protected:
  void interaksi() override;
  void onFrame() override;

 private:
  StoryLinks links_{*this};
};
