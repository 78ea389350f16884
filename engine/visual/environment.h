// The scene's lighting surroundings: ambient light, the background and distance fog.
//
// The renderer uses the first enabled one on an active object; without any, a moonless night
// (very dim blue ambient, black background, no fog).
#pragma once

#include "engine/core/color.h"
#include "engine/core/component.h"

namespace engine {

class Environment : public Behaviour {
 public:
  Color ambient{0.05f, 0.055f, 0.075f, 1};  // light that reaches every surface from everywhere
  float ambientIntensity = 1;
  Color background{0, 0, 0, 1};             // what cameras clear to
  bool fog = false;
  Color fogColor{0.01f, 0.012f, 0.02f, 1};
  float fogStart = 4;                       // metres from the camera; fog begins here
  float fogEnd = 18;                        // and hides everything from here on
};

}  // namespace engine
