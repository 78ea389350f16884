// The scene's axe state, one per scene. Each frame, unless retired (`udhsemua`), once the axe
// has been taken (`kapak` is 1) the player can cut wood (`bisabukapager`), the axe is shown in
// the hand, and every press of the primary pointer in the frame (a touch counts) fires the
// swing trigger "pantek" on the hand axe's animation state machine, whatever the player aims
// at. Cutting itself happens on the release of the same press, through the interaction ray.
//
// It runs before the default-order components, so the axe taken by a click shows in the hand
// from the next frame on, whatever the order of the scene's objects.
#pragma once

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "game/story/StoryLinks.h"

class pagermanage : public engine::Behaviour {
 public:
  static constexpr const char* swingTrigger = "pantek";

  int kapak = 0;                                      // 1 once the axe has been taken
  bool bisabukapager = false;                         // the player can cut wood
  engine::Handle<engine::SceneObject> kapakditangan;  // the axe in the player's hand
  bool udhsemua = false;                              // the hand axe stops reacting

 protected:
  void onFrame() override;

 private:
  StoryLinks links_{*this};
};
