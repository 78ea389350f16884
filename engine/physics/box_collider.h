// A box: `size` in metres along the object's local axes, centred at `centre`.
#pragma once

#include "engine/physics/collider.h"

namespace engine::physics {

class BoxCollider : public Collider {
 public:
  glm::vec3 centre{0};
  glm::vec3 size{1};

 protected:
  std::unique_ptr<btCollisionShape> buildShape(const glm::vec3& scale) override;
  glm::vec3 localCentre() const override { return centre; }
  ShapeKey shapeKey() const override { return {size.x, size.y, size.z, 0, 0, 0}; }
};

}  // namespace engine::physics
