// Marks a box of its scene object as a place no agent goes: neither inside it nor on top of it,
// and agents keep their radius away from it. `size` (metres, local axes) around `center`, placed
// by the object's transform. Read when the navigation mesh is built (at each scene load).
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace engine::nav {

class NavObstacle : public Component {
 public:
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};
};

}  // namespace engine::nav
