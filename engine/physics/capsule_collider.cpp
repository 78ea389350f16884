#include "engine/physics/capsule_collider.h"

#include "engine/physics/shape_errors.h"
#include "engine/physics/world.h"

namespace engine::physics {

std::unique_ptr<btCollisionShape> makeCapsule(int axis, float radius, float height) {
  // Bullet wants the length between the cap centres, not end to end: height 2 with radius 0.5
  // gives 1. Height 0.6 would give -0.4, so it is held at 0, a sphere.
  const float straight = std::max(0.0f, height - 2 * radius);
  if (axis == 0) return std::make_unique<btCapsuleShapeX>(radius, straight);
  if (axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, straight);
  return std::make_unique<btCapsuleShape>(radius, straight);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::buildShape(const glm::vec3& scale) {
  // Checked first because direction indexes the scale vector below.
  if (direction < 0 || direction > 2) {
    shapeError(*this, "direction must be 0 (X), 1 (Y) or 2 (Z), not " + std::to_string(direction));
    return nullptr;
  }
  const glm::vec3 s = glm::abs(scale);
  const float along = s[direction];
  // The cross-section must stay round, so the larger of the two other scales counts: direction 1
  // with scale (2, 3, 1) turns radius 0.5 into 1 and height 2 into 6.
  const float across = std::max(s[(direction + 1) % 3], s[(direction + 2) % 3]);
  const float r = radius * across;
  // Written as a negation so that a NaN radius is refused as well.
  if (!(r > 0) || height < 0) {
    shapeError(*this, "radius must be above 0 and height not negative");
    return nullptr;
  }
  return makeCapsule(direction, r, height * along);
}

namespace {
const bool registered = [] {
  reflect::Class<CapsuleCollider>("CapsuleCollider")
      .module("engine")
      .base<Collider>()
      .field("centre", &CapsuleCollider::centre)
      .field("radius", &CapsuleCollider::radius)
      .field("height", &CapsuleCollider::height)
      .field("direction", &CapsuleCollider::direction);
  return true;
}();
}  // namespace

}  // namespace engine::physics
