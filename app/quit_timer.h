// Ends the run after a while: the demo scene uses it so that a headless run without limits
// stops by itself.
#pragma once

#include "engine/core/component.h"

namespace lamplight {

class QuitTimer : public engine::Behaviour {
 public:
  float seconds = 5;  // of scaled time after the object is enabled

  // Logs "quitting after S s" and asks the engine to quit (a delayed call by name).
  void quitNow();

 protected:
  void onEnable() override;
};

}  // namespace lamplight
