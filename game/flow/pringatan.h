// The notice screen: after 5 seconds of scaled time it shows `textString` in the prompt label
// `teks` and waits for any key, mouse button, gamepad button or touch; then it hides the prompt,
// darkens the screen through the scene's fade over 5 seconds and loads `scene`. Presses before
// the prompt shows are ignored.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

class trigerteks;

class pringatan : public engine::Behaviour {
 public:
  engine::Handle<trigerteks> teks;           // the prompt label
  std::string textString = "pencet_apapun";  // the prompt; replaced by its translation
  std::string scene;                         // the scene after the notice

 protected:
  void onFirstFrame() override;

 private:
  engine::Sequence okee();
};
