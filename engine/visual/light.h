// A light: what the renderer lights the scene with. Data only; drawing reads it each frame.
//
// A point light shines from its object's position in every direction, a spot light from there
// along the object's forward (+Z) inside `spotAngle`, a directional light along the forward
// everywhere (its position does not matter). Only an enabled light on an active object shines.
#pragma once

#include "engine/core/color.h"
#include "engine/core/component.h"

namespace engine {

enum class LightType { Point = 0, Spot = 1, Directional = 2 };

class Light : public Behaviour {
 public:
  LightType type = LightType::Point;
  Color color{1, 1, 1, 1};
  float intensity = 1;   // multiplies colour; 0 gives no light
  float range = 10;      // metres; point and spot lights reach no further
  float spotAngle = 30;  // full cone angle in degrees, spot lights only
  // The share of the cone, from its rim inwards, over which a spot light fades out (0: a hard
  // edge; 1: fading all the way from the centre). Kept within 0–1 when drawn.
  float spotSoftness = 0.3f;

  // Whether the light contributes this frame: enabled on an active object, with light to give.
  bool shining() const { return activeAndEnabled() && intensity > 0 && (type == LightType::Directional || range > 0); }
};

}  // namespace engine
