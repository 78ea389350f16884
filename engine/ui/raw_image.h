// A raw image: a texture, or a render texture a camera draws into, shown in its rectangle.
#pragma once

#include <glm/vec4.hpp>
#include <string>

#include "engine/ui/graphic.h"

namespace engine::ui {

class RawImage : public Graphic {
 public:
  // The texture's name: a texture of the resource folder or a render texture by its name.
  std::string texture;
  // The part of the texture shown: x, y of its bottom-left corner and width, height, in 0–1.
  glm::vec4 uvRect{0, 0, 1, 1};
};

}  // namespace engine::ui
