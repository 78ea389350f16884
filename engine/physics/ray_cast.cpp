/*
 * Finds the nearest body a ray segment hits. castRay sends a RayCollector through the broadphase,
 * which calls process for each body whose bounds the ray may cross; process filters it, runs the
 * exact test and keeps the smallest fraction. Boxes, spheres and capsules are solved by formula,
 * and other shapes go to Bullet. Distances are fractions of from..to, and the two points must
 * differ because their difference is normalised.
 */
#include "engine/physics/ray_cast.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"

namespace engine::physics {

namespace {

struct RayCollector : btBroadphaseRayCallback {
  btVector3 from, to;
  LayerMask mask;
  btScalar best = 1;  // fraction of from..to
  const btCollisionObject* hit = nullptr;
  btVector3 normal{0, 0, 0};

  RayCollector(const btVector3& f, const btVector3& t, LayerMask m) : from(f), to(t), mask(m) {
    const btVector3 dir = (t - f).normalized();
    for (int i = 0; i < 3; ++i) {
      // These base-class fields feed Bullet's ray-against-bounds test. A ray from the origin to
      // (0, 0, -4) gets z inverse -1, z sign 1 and a maximum of 4, while the large value stands
      // for the infinite inverse on x and y.
      m_rayDirectionInverse[i] = dir[i] == 0 ? BT_LARGE_FLOAT : 1 / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    m_lambda_max = dir.dot(t - f);
  }

  bool process(const btBroadphaseProxy* proxy) override {
    if (!queryable(proxy, mask)) return true;
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    btScalar f;
    btVector3 n;
    // Bodies arrive in no order of distance, so each hit is compared with the best so far; on a
    // tie the first one visited stays.
    if (test(o, f, n) && f < best) {
      best = f;
      hit = o;
      normal = n;
    }
    return true;
  }

  // The capsule as the set of points within its radius of its axis segment: the first point of
  // the ray at that distance, on the round side or on either cap.
  bool capsule(const btCapsuleShape* shape, const btTransform& x, btScalar& fraction, btVector3& n) const {
    const int axis = shape->getUpAxis();
    btVector3 half(0, 0, 0);
    half[axis] = shape->getHalfHeight();
    // The half height leaves out the caps, so p and q are the centres of the two end spheres.
    const btVector3 p = x * -half, q = x * half;
    const btScalar r = shape->getRadius();
    const btVector3 d = to - from, axisVec = q - p;
    const btScalar len2 = axisVec.length2();
    // Inside already: no hit.
    {
      // Projects the start onto the axis and clamps it to the segment, giving the nearest axis
      // point. A zero-length axis is treated as a sphere around p.
      const btScalar t = len2 > 0 ? btClamped((from - p).dot(axisVec) / len2, btScalar(0), btScalar(1)) : 0;
      if ((from - (p + axisVec * t)).length2() <= r * r) return false;
    }
    btScalar best = BT_LARGE_FLOAT;
    btVector3 bestNormal(0, 0, 0);
    auto sphere = [&](const btVector3& c) {
      const btVector3 m = from - c;
      const btScalar a = d.dot(d), b = m.dot(d), cc = m.dot(m) - r * r;
      // Solves |m + d*t| = r for t, with b as half the usual middle term. For a centre 5 m ahead
      // on a 10 m ray and r = 1: a = 100, b = -50, cc = 24, disc = 100, so t = (50 - 10) / 100 =
      // 0.4.
      const btScalar disc = b * b - a * cc;
      if (disc < 0) return;
      const btScalar t = (-b - std::sqrt(disc)) / a;
      if (t >= 0 && t < best) {
        best = t;
        bestNormal = (m + d * t).normalized();
      }
    };
    sphere(p);
    sphere(q);
    if (len2 > 0) {
      // The round side: distance to the axis line equals r, within the segment.
      const btVector3 u = axisVec / std::sqrt(len2);
      const btVector3 m = from - p;
      // Without the parts along the axis this becomes a circle problem in the plane across it. A
      // ray parallel to the axis has a near 0 and can only enter through a cap.
      const btVector3 dPerp = d - u * d.dot(u), mPerp = m - u * m.dot(u);
      const btScalar a = dPerp.dot(dPerp), b = mPerp.dot(dPerp), c = mPerp.dot(mPerp) - r * r;
      const btScalar disc = b * b - a * c;
      if (a > 1e-12f && disc >= 0) {
        const btScalar t = (-b - std::sqrt(disc)) / a;
        const btScalar along = (m + d * t).dot(u);
        // Comparing squares keeps the hit between p and q without another root; beyond them the
        // caps decide.
        if (t >= 0 && t < best && along >= 0 && along * along <= len2) {
          best = t;
          bestNormal = ((m + d * t) - u * along).normalized();
        }
      }
    }
    // Also catches the case of no hit, where best still holds the large starting value.
    if (best > 1) return false;
    fraction = best;
    n = bestNormal;
    return true;
  }

  bool test(const btCollisionObject* o, btScalar& fraction, btVector3& n) const {
    const btTransform& x = o->getWorldTransform();
    const btCollisionShape* shape = o->getCollisionShape();
    const int kind = shape->getShapeType();
    if (kind == BOX_SHAPE_PROXYTYPE) {
      // Slabs in the box's own frame.
      const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
      const btVector3 a = x.invXform(from), d = x.getBasis().transpose() * (to - from);
      // The ray is inside the box from the latest entry to the earliest exit over the three axes.
      // With half = 1, a = -5 and d = 10 on x, it enters at 0.4 and leaves at 0.6.
      btScalar enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
      int axis = -1;
      for (int i = 0; i < 3; ++i) {
        // A ray parallel to a slab is either outside it for good or not limited by it, and
        // dividing by d[i] is avoided.
        if (std::fabs(d[i]) < 1e-12f) {
          if (a[i] < -half[i] || a[i] > half[i]) return false;
          continue;
        }
        btScalar t0 = (-half[i] - a[i]) / d[i], t1 = (half[i] - a[i]) / d[i];
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > enter) {
          enter = t0;
          axis = i;
        }
        leave = std::min(leave, t1);
        if (enter > leave) return false;
      }
      // An entry at or before 0 means the ray starts in or on the box, or the box lies behind it.
      if (axis < 0 || enter <= 0 || enter > 1) return false;
      btVector3 local(0, 0, 0);
      local[axis] = d[axis] > 0 ? -1 : 1;
      fraction = enter;
      n = x.getBasis() * local;
      return true;
    }
    if (kind == SPHERE_SHAPE_PROXYTYPE) {
      const btScalar r = static_cast<const btSphereShape*>(shape)->getRadius();
      const btVector3 d = to - from, m = from - x.getOrigin();
      const btScalar dd = d.dot(d), b = m.dot(d), c = m.dot(m) - r * r;
      if (c <= 0) return false;  // starts inside
      const btScalar disc = b * b - dd * c;
      // From outside, b > 0 means the ray is heading away from the centre. Past this check the
      // smaller root cannot be negative.
      if (b > 0 || disc < 0) return false;
      const btScalar t = (-b - std::sqrt(disc)) / dd;
      if (t > 1) return false;
      fraction = t;
      n = (m + d * t).normalized();
      return true;
    }
    if (kind == CAPSULE_SHAPE_PROXYTYPE) return capsule(static_cast<const btCapsuleShape*>(shape), x, fraction, n);
    // Triangle meshes and other kinds land here. The mask was already applied in process, so this
    // callback needs no filter.
    btCollisionWorld::ClosestRayResultCallback single(from, to);
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                    btTransform(btQuaternion::getIdentity(), to), const_cast<btCollisionObject*>(o),
                                    shape, x, single);
    if (!single.hasHit()) return false;
    fraction = single.m_closestHitFraction;
    n = single.m_hitNormalWorld.normalized();
    return true;
  }
};

}  // namespace

RayResult castRay(World& world, const btVector3& from, const btVector3& to, LayerMask mask) {
  RayCollector cb(from, to, mask);
  world.broadphase.rayTest(from, to, cb);
  // With no hit this returns a null body, fraction 1 and a zero normal, so callers must check hit
  // first.
  return {cb.hit, cb.best, cb.normal};
}

}  // namespace engine::physics
