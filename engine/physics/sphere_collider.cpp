/*
 * Turns the collider's radius and world scale into a Bullet sphere, and registers the type's
 * fields with reflection during static initialisation.
 */
#include "engine/physics/sphere_collider.h"

#include "engine/physics/shape_errors.h"
#include "engine/physics/world.h"

namespace engine::physics {

std::unique_ptr<btCollisionShape> SphereCollider::buildShape(const glm::vec3& scale) {
  const glm::vec3 s = glm::abs(scale);
  const float r = radius * std::max({s.x, s.y, s.z});
  // Written as a negation so that a NaN radius is refused along with zero and negative ones.
  if (!(r > 0)) {
    shapeError(*this, "radius must be above 0");
    return nullptr;
  }
  return std::make_unique<btSphereShape>(r);
}

namespace {
const bool registered = [] {
  reflect::Class<SphereCollider>("SphereCollider")
      .module("engine")
      .base<Collider>()
      .field("centre", &SphereCollider::centre)
      .field("radius", &SphereCollider::radius);
  return true;
}();
}  // namespace

}  // namespace engine::physics
