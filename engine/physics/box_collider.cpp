#include "engine/physics/box_collider.h"

#include <algorithm>

#include "engine/physics/shape_errors.h"
#include "engine/physics/world.h"

namespace engine::physics {

std::unique_ptr<btCollisionShape> BoxCollider::buildShape(const glm::vec3& scale) {
  if (size.x < 0 || size.y < 0 || size.z < 0) {
    shapeError(*this, "size must not be negative");
    return nullptr;
  }
  const glm::vec3 half = 0.5f * size * glm::abs(scale);
  auto shape = std::make_unique<btBoxShape>(toBt(half));
  // Bullet's margin lies inside the box; a flat box (a floor slab of no thickness) gets none.
  shape->setMargin(std::min({0.04f, half.x, half.y, half.z}));
  return shape;
}

namespace {
const bool registered = [] {
  reflect::Class<BoxCollider>("BoxCollider")
      .module("engine")
      .base<Collider>()
      .field("centre", &BoxCollider::centre)
      .field("size", &BoxCollider::size);
  return true;
}();
}  // namespace

}  // namespace engine::physics
