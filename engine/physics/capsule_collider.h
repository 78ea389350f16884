// A capsule at `centre`: `height` metres end to end (caps included) along the local axis
// `direction` (0 X, 1 Y, 2 Z), `radius` metres round. A height below twice the radius gives a
// sphere.
#pragma once

#include "engine/physics/collider.h"

namespace engine::physics {

class CapsuleCollider : public Collider {
 public:
  glm::vec3 centre{0};
  float radius = 0.5f;
  float height = 2;
  int direction = 1;

 protected:
  std::unique_ptr<btCollisionShape> buildShape(const glm::vec3& scale) override;
  glm::vec3 localCentre() const override { return centre; }
  ShapeKey shapeKey() const override { return {radius, height, static_cast<float>(direction), 0, 0, 0}; }
};

// The Bullet capsule along axis 0, 1 or 2; shared with the character controller.
std::unique_ptr<btCollisionShape> makeCapsule(int axis, float radius, float height);

}  // namespace engine::physics
