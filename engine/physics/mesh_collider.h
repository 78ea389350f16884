// Static triangle geometry: `mesh` names a built-in primitive ("Cube", "Plane", "Quad") or a model
// file (OBJ) in the resource folder. Meshes are read once per engine and shared. Triangles have no
// inside, so they suit walls, floors and level geometry rather than volumes; a trigger made of a
// mesh reports only where its triangles cross another shape.
#pragma once

#include <string>

#include "engine/physics/collider.h"

namespace engine::physics {

class MeshCollider : public Collider {
 public:
  std::string mesh = "Cube";

 protected:
  std::unique_ptr<btCollisionShape> buildShape(const glm::vec3& scale) override;
  glm::vec3 localCentre() const override { return glm::vec3(0); }
  ShapeKey shapeKey() const override;
};

}  // namespace engine::physics
