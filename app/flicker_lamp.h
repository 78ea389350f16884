// The demo scene's lamp: it flickers on a timed sequence and answers messages.
//
// `pattern` holds seconds of scaled time, alternately lit and dark, starting lit; the sequence
// runs through it `cycles` times (0: for ever) and then stays lit. Every switch is logged as
// "LABEL: on" or "LABEL: off".
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"

namespace lamplight {

class FlickerLamp : public engine::Behaviour {
 public:
  std::string label = "lamp";
  std::vector<float> pattern{0.5f, 0.1f, 0.2f, 0.1f};
  int cycles = 2;
  bool lit = false;
  int switches = 0;       // how often it has been switched, by the sequence or by messages
  std::string lastHeard;  // the text of the last `say`

  // A message: logs "LABEL hears: TEXT" and keeps the text.
  void say(std::string text);
  // A message without text: switches the lamp over.
  void toggle();

 protected:
  void onEnable() override;

 private:
  void set(bool on);
  engine::Sequence flicker();
};

}  // namespace lamplight
