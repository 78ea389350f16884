#include "engine/physics/sweep.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine::physics {

namespace {

// The closest points of the segment a..b and the box |x_i| <= h_i, in the box's frame. The
// squared distance along the segment is a sum of one convex quadratic piece per axis and region,
// so it is minimised exactly on each stretch between the points where the segment crosses a face
// plane. Returns the squared distance; `onSegment` and `onBox` are the points.
btScalar segmentBox(const btVector3& a, const btVector3& b, const btVector3& h, btVector3& onSegment, btVector3& onBox) {
  const btVector3 d = b - a;
  std::array<btScalar, 8> cuts{};
  int n = 0;
  cuts[n++] = 0;
  for (int i = 0; i < 3; ++i) {
    if (d[i] == 0) continue;
    for (const btScalar plane : {-h[i], h[i]}) {
      const btScalar t = (plane - a[i]) / d[i];
      if (t > 0 && t < 1) cuts[n++] = t;
    }
  }
  cuts[n++] = 1;
  for (int i = 1; i < n; ++i)  // at most eight: an insertion sort
    for (int j = i; j > 0 && cuts[j - 1] > cuts[j]; --j) std::swap(cuts[j - 1], cuts[j]);
  btScalar best = BT_LARGE_FLOAT, bestT = 0;
  for (int k = 0; k + 1 < n; ++k) {
    const btScalar t0 = cuts[k], t1 = cuts[k + 1];
    const btScalar mid = (t0 + t1) / 2;
    // On this stretch each axis is below, inside or above the box throughout.
    btScalar cd = 0, dd = 0;
    std::array<btScalar, 3> offset{};
    std::array<bool, 3> outside{};
    for (int i = 0; i < 3; ++i) {
      const btScalar x = a[i] + mid * d[i];
      if (x > h[i]) offset[i] = a[i] - h[i];
      else if (x < -h[i]) offset[i] = a[i] + h[i];
      else continue;
      outside[i] = true;
      cd += offset[i] * d[i];
      dd += d[i] * d[i];
    }
    const btScalar t = dd > 0 ? std::clamp(-cd / dd, t0, t1) : t0;
    btScalar f = 0;
    for (int i = 0; i < 3; ++i)
      if (outside[i]) {
        const btScalar e = offset[i] + t * d[i];
        f += e * e;
      }
    if (f < best) {
      best = f;
      bestT = t;
    }
  }
  onSegment = a + d * bestT;
  for (int i = 0; i < 3; ++i) onBox[i] = std::clamp(onSegment[i], -h[i], h[i]);
  return (onSegment - onBox).length2();
}

struct Contact {
  btScalar distance;  // between the shapes with their margins; negative when they overlap
  btVector3 normal;   // unit, from the box towards the capsule
  btVector3 point;    // on the box's surface (its margin included)
};

struct CapsuleBox {
  btVector3 axis;  // half the capsule's straight part, in world space
  btScalar radius;
  const btTransform& boxPose;
  btVector3 core;  // the box's half extents inside its margin
  btScalar margin;

  // False when the capsule's axis touches the box's core, where the exact answer has no normal.
  bool contact(const btVector3& centre, Contact& out) const {
    const btVector3 a = boxPose.invXform(centre - axis), b = boxPose.invXform(centre + axis);
    btVector3 onSegment, onBox;
    const btScalar d2 = segmentBox(a, b, core, onSegment, onBox);
    if (!(d2 > btScalar(1e-10))) return false;
    const btScalar d = std::sqrt(d2);
    const btVector3 local = (onSegment - onBox) / d;
    out.distance = d - radius - margin;
    out.normal = boxPose.getBasis() * local;
    out.point = boxPose * (onBox + local * margin);
    return true;
  }
};

// Conservative advancement as Bullet's continuous convex cast takes it: step by the distance over
// the closing speed until within a millimetre. `known` is false when the exact distance could not
// be had (then Bullet decides).
bool timeOfImpact(const CapsuleBox& pair, const btVector3& from, const btVector3& motion, bool& known,
                  btScalar& fraction, btVector3& normal, btVector3& point) {
  known = true;
  const btScalar touching = btScalar(0.001);
  const int maxIterations = 64;
  const btVector3 closing = -motion;  // the box's velocity relative to the capsule's
  Contact c;
  if (!pair.contact(from, c)) {
    known = false;
    return false;
  }
  btScalar lambda = 0, last = 0;
  btScalar distance = c.distance;
  btVector3 n = c.normal, at = c.point;
  if (closing.dot(n) <= SIMD_EPSILON) return false;
  for (int i = 0; distance > touching; ++i) {
    const btScalar speed = closing.dot(n);
    if (speed <= SIMD_EPSILON) return false;
    lambda += distance / speed;
    if (lambda > 1 || lambda < 0 || lambda <= last) return false;
    last = lambda;
    if (!pair.contact(from + motion * lambda, c)) {
      known = false;
      return false;
    }
    distance = c.distance;
    n = c.normal;
    at = c.point;
    if (i + 1 > maxIterations) return false;
  }
  fraction = lambda;
  normal = n;
  point = at;
  return true;
}

struct SweepCollector : btBroadphaseRayCallback {
  const btConvexShape* shape;
  const btTransform& from;
  const btTransform& to;
  btCollisionWorld::ConvexResultCallback& result;
  const btCapsuleShape* capsule = nullptr;  // when the cast shape is a capsule that does not turn

  SweepCollector(const btConvexShape* s, const btTransform& f, const btTransform& t,
                 btCollisionWorld::ConvexResultCallback& r)
      : shape(s), from(f), to(t), result(r) {
    const btVector3 span = to.getOrigin() - from.getOrigin();
    const btVector3 dir = span.fuzzyZero() ? btVector3(0, 0, 0) : span.normalized();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    m_lambda_max = dir.dot(span);
    if (shape->getShapeType() == CAPSULE_SHAPE_PROXYTYPE && from.getBasis() == to.getBasis())
      capsule = static_cast<const btCapsuleShape*>(shape);
  }

  bool process(const btBroadphaseProxy* proxy) override {
    if (result.m_closestHitFraction == 0) return false;
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!result.needsCollision(object->getBroadphaseHandle())) return true;
    const btCollisionShape* other = object->getCollisionShape();
    if (capsule && other->getShapeType() == BOX_SHAPE_PROXYTYPE) {
      const auto* box = static_cast<const btBoxShape*>(other);
      btVector3 axis(0, 0, 0);
      axis[capsule->getUpAxis()] = capsule->getHalfHeight();
      const CapsuleBox pair{from.getBasis() * axis, capsule->getRadius(), object->getWorldTransform(),
                            box->getHalfExtentsWithoutMargin(), box->getMargin()};
      bool known = false;
      btScalar fraction = 0;
      btVector3 normal, point;
      const bool hit =
          timeOfImpact(pair, from.getOrigin(), to.getOrigin() - from.getOrigin(), known, fraction, normal, point);
      if (known) {
        if (hit && normal.length2() > btScalar(0.0001) && fraction < result.m_closestHitFraction) {
          btCollisionWorld::LocalConvexResult local(object, nullptr, normal.normalized(), point, fraction);
          result.addSingleResult(local, true);
        }
        return true;
      }
    }
    btCollisionWorld::objectQuerySingle(shape, from, to, object, other, object->getWorldTransform(), result, 0);
    return true;
  }
};

}  // namespace

void sweepConvex(World& world, const btConvexShape* shape, const btTransform& from, const btTransform& to,
                 btCollisionWorld::ConvexResultCallback& callback) {
  btTransform rotation;
  rotation.setIdentity();
  rotation.setRotation(from.getRotation());
  btVector3 low, high;
  shape->getAabb(rotation, low, high);
  SweepCollector collector(shape, from, to, callback);
  world.broadphase.rayTest(from.getOrigin(), to.getOrigin(), collector, low, high);
}

}  // namespace engine::physics
