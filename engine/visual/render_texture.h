// A render texture: a picture a camera draws into (Camera::renderTarget names it) and a raw
// image shows (RawImage::texture names it). Small sizes with nearest filtering give the blocky,
// low-resolution look.
//
// The first enabled one with a name wins; sizes are kept within 1–4096 pixels.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace engine {

class RenderTexture : public Behaviour {
 public:
  std::string name;
  int width = 320;
  int height = 180;
  bool nearest = true;  // blocky when shown larger; off: smooth (linear) filtering
};

}  // namespace engine
