// The game's one checkpoint, the settings key "lanjut" (1: reached; anything else: not).
//
// In a level scene (`inibukalevel`) it records on its first frame that the level was reached.
// In the menu it reads the flag on its first frame and, while a checkpoint exists, makes the
// continue button's object active and the button interactable every frame (it never hides it:
// the scene data decides how the button starts), and writes the flag back every frame, so a
// stored value other than 1 becomes 0. `lanjuttt` continues in a scene by name, the button's
// argument: the screen goes dark at once and the scene loads 5 seconds of scaled time later.
// The flag is never cleared.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"

class lanjutmanage : public engine::Behaviour {
 public:
  static constexpr const char* key = "lanjut";

  engine::Handle<engine::ui::Button> tombollanjut;  // the menu's continue button
  bool bisalanjut = false;                          // a checkpoint exists
  bool inibukalevel = false;                        // placed in the checkpoint's level scene

  void lanjuttt(std::string s);

 protected:
  void onFirstFrame() override;
  void onFrame() override;

 private:
  engine::Sequence p(std::string s);
};
