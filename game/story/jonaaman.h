// The safe zone. The player's collider (tag "Player") entering sends the chaser to its waiting
// point ("kamu masuk zona aman"); leaving sets it running at the player again ("kamu masuk zona
// troktrokg"), whether it was chasing before or not.
#pragma once

#include "engine/core/component.h"
#include "game/story/StoryLinks.h"

class npcgerak;

class jonaaman : public engine::Behaviour {
 public:
  engine::Handle<npcgerak> dadozadi;  // the chaser

 protected:
  void onTriggerEnter(engine::Component& other) override;
  void onTriggerLeave(engine::Component& other) override;

 private:
  StoryLinks links_{*this};
};
