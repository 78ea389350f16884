// Static triangle geometry: `mesh` names a mesh the way every component does (engine/mesh/mesh.h,
// docs/scene-format.md): a primitive ("box", "plane", "quad", "cylinder", "sphere", "capsule") or
// a model file models/NAME.obj of the resource folder, by NAME. Meshes are read once per engine
// and shared. Triangles have no inside, so they suit walls, floors and level geometry rather than
// volumes; a trigger made of a mesh reports only where its triangles cross another shape. Both
// sides of a triangle collide.
#pragma once

#include <string>

#include "engine/physics/collider.h"

namespace engine::physics {

class MeshCollider : public Collider {
 public:
  std::string mesh = "box";

 protected:
  std::unique_ptr<btCollisionShape> buildShape(const glm::vec3& scale) override;
  glm::vec3 localCentre() const override { return glm::vec3(0); }
  ShapeKey shapeKey() const override;
};

}  // namespace engine::physics
