// Sweeps of a convex shape through the collision world: what btCollisionWorld::convexSweepTest
// does (the same broadphase walk, the same callback, the same conservative advancement that stops
// within a millimetre of contact), with the distance between an upright capsule and a box worked
// out exactly instead of by Bullet's general GJK: the same answers at a small part of the cost.
// Every other pair (a turned capsule, spheres, meshes, a capsule already touching a box's core)
// goes to Bullet's own cast.
#pragma once

#include "engine/physics/world.h"

namespace engine::physics {

void sweepConvex(World& world, const btConvexShape* shape, const btTransform& from, const btTransform& to,
                 btCollisionWorld::ConvexResultCallback& callback);

}  // namespace engine::physics
