// The capsule sweep against boxes gives what Bullet's own convex sweep gives: the same first hit,
// fraction, normal and point, for boxes turned every way, thin and flat ones, hits on faces, edges
// and corners, and sweeps that miss or start touching.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "engine/physics/sweep.h"

namespace {

using engine::physics::World;

struct Hit {
  bool hit = false;
  btScalar fraction = 1;
  btVector3 normal{0, 0, 0}, point{0, 0, 0};
  const btCollisionObject* object = nullptr;
};

// The world's objects carry no filter bits (nothing uses Bullet's pairs), so the callback takes
// every object, as the character controller's does.
struct Everything : btCollisionWorld::ClosestConvexResultCallback {
  using ClosestConvexResultCallback::ClosestConvexResultCallback;
  bool needsCollision(btBroadphaseProxy*) const override { return true; }
};

Hit result(const btCollisionWorld::ClosestConvexResultCallback& cb) {
  Hit h;
  h.hit = cb.hasHit();
  if (!h.hit) return h;
  h.fraction = cb.m_closestHitFraction;
  h.normal = cb.m_hitNormalWorld;
  h.point = cb.m_hitPointWorld;
  h.object = cb.m_hitCollisionObject;
  return h;
}

TEST(CapsuleSweep, AgreesWithBulletsConvexSweepOnBoxes) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> unit(-1, 1), size(0.02f, 2.0f), angle(-3.1416f, 3.1416f);
  int hits = 0, misses = 0;
  for (int round = 0; round < 60; ++round) {
    World world;
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    for (int i = 0; i < 6; ++i) {
      const btVector3 half(size(random), size(random) * (i == 0 ? 0.05f : 1), size(random));
      shapes.push_back(std::make_unique<btBoxShape>(half));
      shapes.back()->setMargin(std::min({btScalar(0.04), half.x(), half.y(), half.z()}));
      objects.push_back(std::make_unique<btCollisionObject>());
      btCollisionObject& o = *objects.back();
      o.setCollisionShape(shapes.back().get());
      btQuaternion turn(btVector3(unit(random), unit(random), unit(random)).normalized(), angle(random));
      if (i % 3 == 0) turn = btQuaternion::getIdentity();  // axis-aligned, as most furniture is
      o.setWorldTransform(btTransform(turn, btVector3(unit(random) * 2, unit(random) * 2, unit(random) * 2)));
      world.world.addCollisionObject(&o, 1, 0);
    }
    btCapsuleShape capsule(0.2f + 0.3f * (unit(random) + 1), 0.5f + unit(random) * 0.5f);
    for (int sweep = 0; sweep < 20; ++sweep) {
      const btVector3 from(unit(random) * 4, unit(random) * 4, unit(random) * 4);
      const btVector3 to = from + btVector3(unit(random), unit(random), unit(random)) * 5;
      const btTransform a(btQuaternion::getIdentity(), from), b(btQuaternion::getIdentity(), to);
      Everything bullet(from, to), ours(from, to);
      world.world.convexSweepTest(&capsule, a, b, bullet);
      engine::physics::sweepConvex(world, &capsule, a, b, ours);
      const Hit x = result(bullet), y = result(ours);
      ASSERT_EQ(x.hit, y.hit) << "round " << round << " sweep " << sweep;
      if (!x.hit) {
        ++misses;
        continue;
      }
      ++hits;
      EXPECT_EQ(x.object, y.object) << "round " << round << " sweep " << sweep;
      EXPECT_NEAR(x.fraction, y.fraction, 1e-5) << "round " << round << " sweep " << sweep;
      EXPECT_LT((x.normal - y.normal).length(), 1e-3) << "round " << round << " sweep " << sweep;
      // The point touches the capsule where it stopped (unless it started overlapping). Against the capsule's straight side (a
      // normal square to its axis) the touching points may form a line, and the two casts may
      // pick different ones; elsewhere the point is unique.
      const btVector3 centre = from.lerp(to, y.fraction);
      const btScalar half = capsule.getHalfHeight();
      const btScalar along = std::clamp(y.point.y() - centre.y(), -half, half);
      const btScalar gap = (y.point - (centre + btVector3(0, along, 0))).length() - capsule.getRadius();
      if (y.fraction > 0) {
        EXPECT_NEAR(gap, 0, 2e-3) << "round " << round << " sweep " << sweep;
      }
      if (std::fabs(y.normal.y()) > 0.01f) {
        EXPECT_LT((x.point - y.point).length(), 1e-3) << "round " << round << " sweep " << sweep;
      }
    }
  }
  // Both outcomes must be well represented, or the agreement says little.
  EXPECT_GT(hits, 200);
  EXPECT_GT(misses, 100);
}

}  // namespace
