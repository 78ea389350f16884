// Marks its scene object's static geometry as ground that agents may walk on.
//
// Without `vertices` the geometry is a solid box: `size` (metres, in the object's local axes)
// around `center`, placed by the object's transform (scale and rotation included). Its top is
// walkable where level enough; its inside never is, however tall the box.
// With `vertices` and `triangles` (three indices per triangle, local coordinates) it is an open
// surface such as a floor plate or a ramp; its triangles count from either side.
// The geometry is read when the navigation mesh is built (at each scene load); moving the object
// later does not change the mesh.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/component.h"

namespace engine::nav {

class NavSurface : public Component {
 public:
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};
  std::vector<glm::vec3> vertices;
  std::vector<int> triangles;

  bool isMesh() const { return !vertices.empty(); }
};

}  // namespace engine::nav
