// Ray casts against the collision world: the nearest queryable shape (no trigger volumes, only
// layers of the mask) along a segment. Boxes, spheres and capsules are met by exact tests, several
// times cheaper than Bullet's general convex ray cast; other shapes go to Bullet. A ray that
// starts inside a convex shape does not hit it (Bullet's own casts agree).
#pragma once

#include "engine/core/layers.h"
#include "engine/physics/world.h"

namespace engine::physics {

struct RayResult {
  const btCollisionObject* hit = nullptr;
  btScalar fraction = 1;  // of from..to
  btVector3 normal{0, 0, 0};
};

RayResult castRay(World& world, const btVector3& from, const btVector3& to, LayerMask mask);

}  // namespace engine::physics
