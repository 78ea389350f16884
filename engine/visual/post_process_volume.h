// The post-processing volume: how a camera's picture is finished before it is shown (vignette,
// film grain and a colour grade).
//
// The renderer applies the first enabled one on an active object to every camera, while the
// settings key "pp" reads as on (1, or absent); any other value shows the plain picture.
#pragma once

#include "engine/core/color.h"
#include "engine/core/component.h"

namespace engine {

class PostProcessVolume : public Behaviour {
 public:
  float vignette = 0.55f;   // 0: none; 1: the corners go black
  float grain = 0.05f;      // strength of the moving noise, 0–1
  float saturation = 0.7f;  // 1 keeps colours, 0 is grey
  float contrast = 1.1f;    // around mid grey
  float exposure = 1.0f;    // multiplies the picture before grading
  Color tint{0.9f, 1.0f, 1.05f, 1};  // multiplies the graded colour (cold night by default)
};

}  // namespace engine
