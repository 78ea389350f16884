// A sphere of `radius` metres at `centre`; the largest axis of the world scale scales it.
#pragma once

#include "engine/physics/collider.h"

namespace engine::physics {

class SphereCollider : public Collider {
 public:
  glm::vec3 centre{0};
  float radius = 0.5f;

 protected:
  std::unique_ptr<btCollisionShape> buildShape(const glm::vec3& scale) override;
  glm::vec3 localCentre() const override { return centre; }
  ShapeKey shapeKey() const override { return {radius, 0, 0, 0, 0, 0}; }
};

}  // namespace engine::physics
