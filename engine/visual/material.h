// How a surface looks: a record that mesh renderers hold (scene files write it as an object).
#pragma once

#include <string>

#include "engine/core/color.h"

namespace engine {

struct Material {
  Color color{1, 1, 1, 1};        // multiplies the texture; alpha below 1 draws it see-through
  // A RenderTexture's name (the picture its camera drew this frame, as a screen shows it), else
  // textures/NAME.png (or .jpg) in the resource folder; "": none.
  std::string texture;
  Color emission{0, 0, 0, 1};     // light of its own, added after lighting (a lamp's shade)
  bool unlit = false;             // colour and texture as they are, untouched by lights and fog

  friend bool operator==(const Material&, const Material&) = default;
};

}  // namespace engine
