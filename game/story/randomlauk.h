// Places its object at one of several candidate places, chosen uniformly with the game's seeded
// random numbers on its first frame, and logs "{name} muncul di posisi {index}". With no
// candidates (or an unset one drawn) an error names the object and it stays where it is.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "game/story/StoryLinks.h"

class randomlauk : public engine::Behaviour {
 public:
  std::vector<engine::Handle<engine::Transform>> posisi;  // the candidate places

 protected:
  void onFirstFrame() override;

 private:
  StoryLinks links_{*this};
};
