#include "engine/physics/character_controller.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/shape_errors.h"
#include "engine/physics/sweep.h"
#include "engine/physics/world.h"

namespace engine::physics {

namespace {

const btVector3 up(0, 1, 0);

// The nearest surface in the way of a sweep. Surfaces that face along the sweep (touched while
// moving away or sliding past) do not stop it, so a capsule resting against a wall can leave.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
  const btCollisionObject* self;
  btVector3 direction;
  SweepCallback(const btVector3& from, const btVector3& to, const btVector3& dir, const btCollisionObject* s)
      : ClosestConvexResultCallback(from, to), self(s), direction(dir) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return o != self && !isTriggerBody(o);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                           : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (n.dot(direction) > -1e-3f) return m_closestHitFraction;
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
  }
};

struct EdgeRay : btCollisionWorld::ClosestRayResultCallback {
  const btCollisionObject* self;
  EdgeRay(const btVector3& from, const btVector3& to, const btCollisionObject* s) : ClosestRayResultCallback(from, to), self(s) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return o != self && !isTriggerBody(o);
  }
};

// Sums how far penetrating contacts push the capsule out, per axis the deepest each way, so
// that several triangles of one floor do not push it several times.
struct PushCallback : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* self;
  btVector3 most{0, 0, 0}, least{0, 0, 0};
  bool any = false;
  explicit PushCallback(const btCollisionObject* s) : self(s) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return o != self && !isTriggerBody(o);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    const float depth = -cp.getDistance();
    if (depth <= 1e-4f) return 0;
    // The normal points from the second object towards the first.
    const btVector3 push = cp.m_normalWorldOnB * (w0->getCollisionObject() == self ? depth : -depth);
    most.setMax(push);
    least.setMin(push);
    any = true;
    return 0;
  }
};

}  // namespace

std::unique_ptr<btCollisionShape> CharacterController::buildShape(const glm::vec3&) {
  if (!(radius > 0) || height < 0) {
    shapeError(*this, "radius must be above 0 and height not negative");
    return nullptr;
  }
  return makeCapsule(1, radius, height);
}

glm::vec3 CharacterController::shapeCentre() const { return transform().position() + centre; }

int CharacterController::Move(glm::vec3 motion) {
  if (!physics() || !inWorld()) {
    if (!warned_) {
      log::warning("physics: Move of " + describe() + " ignored: the controller is disabled or its object inactive");
      warned_ = true;
    }
    flags_ = None;
    return None;
  }
  World& w = physics()->world();
  Body& b = *body_;
  if (b.stale || shapeKey() != b.key) w.place(*this);
  auto* shape = static_cast<btConvexShape*>(b.shape.get());
  const btVector3 origin = b.object.getWorldTransform().getOrigin();
  btVector3 pos = origin;
  const float skin = std::max(0.0f, skinWidth);
  const float minUp = std::cos(glm::radians(std::clamp(slopeLimit, 0.0f, 90.0f))) - 1e-4f;
  auto walkable = [&](const btVector3& n) { return n.y() >= minUp; };

  struct Hit {
    bool hit = false;
    float travel = 0;
    btVector3 normal{0, 0, 0};
    btVector3 point{0, 0, 0};
  };
  // Sweeps `length` along the unit `dir` and stops `skin` short of what it meets.
  auto sweep = [&](const btVector3& dir, float length) {
    Hit h;
    const btVector3 to = pos + dir * (length + skin);
    SweepCallback cb(pos, to, dir, &b.object);
    sweepConvex(w, shape, btTransform(btQuaternion::getIdentity(), pos), btTransform(btQuaternion::getIdentity(), to),
                cb);
    if (!cb.hasHit()) {
      h.travel = length;
      return h;
    }
    h.hit = true;
    h.travel = std::clamp(cb.m_closestHitFraction * (length + skin) - skin, 0.0f, length);
    h.normal = cb.m_hitNormalWorld.normalized();
    h.point = cb.m_hitPointWorld;
    return h;
  };
  // A capsule coming down on the edge of a step meets it with its round end, so the contact
  // normal leans away from the surface it stands on. What counts is the surface just inside
  // the edge: a short ray straight down there.
  // The same round end meets the top edge of a ledge with a normal that leans up like a slope's;
  // a ray along the motion just under the contact tells a slope from a ledge's face.
  auto surfaceAhead = [&](const Hit& h, const btVector3& dir) {
    const btVector3 from = h.point - dir * 0.1f - up * 0.002f;
    const btVector3 to = h.point + dir * 0.1f - up * 0.002f;
    EdgeRay ray(from, to, &b.object);
    w.world.rayTest(from, to, ray);
    return ray.hasHit() ? ray.m_hitNormalWorld.normalized() : h.normal;
  };
  float feet = 0;  // the capsule's lowest point when the move began
  auto edgeOfWalkable = [&](const Hit& h) {
    // Only a step's edge: one no higher than a step above where the move began.
    if (h.point.y() - feet > std::max(0.0f, stepOffset) + 1e-3f) return false;
    btVector3 inward = h.point - pos;
    inward.setY(0);
    if (inward.length2() < 1e-8f) return false;
    const btVector3 from = h.point + inward.normalized() * 0.02f + up * 0.05f;
    const btVector3 to = from - up * 0.15f;
    EdgeRay ray(from, to, &b.object);
    w.world.rayTest(from, to, ray);
    return ray.hasHit() && walkable(ray.m_hitNormalWorld.normalized());
  };

  // Out of whatever moved into the capsule since the last move.
  for (int i = 0; i < 4; ++i) {
    PushCallback cb(&b.object);
    w.world.contactTest(&b.object, cb);
    if (!cb.any) break;
    pos += cb.most + cb.least;
    b.object.getWorldTransform().setOrigin(pos);
    w.world.updateSingleAabb(&b.object);
  }

  feet = pos.y() - std::max(0.5f * height, radius);
  int flags = None;
  const bool wasGrounded = isGrounded();
  btVector3 horizontal(motion.x, 0, motion.z);
  const bool walking = horizontal.length2() > 1e-12f;
  const float rise = std::max(motion.y, 0.0f);

  // Up: the upward part of the motion, then the step height when walking from the ground.
  float raised = 0;
  const float stepUp = walking && wasGrounded ? std::max(0.0f, stepOffset) : 0.0f;
  if (rise + stepUp > 0) {
    const Hit h = sweep(up, rise + stepUp);
    pos += up * h.travel;
    if (h.hit && h.travel < rise) flags |= Above;
    raised = std::max(0.0f, h.travel - rise);
  }

  // Across, sliding along what is in the way; steep surfaces count as vertical walls.
  btVector3 remaining = horizontal;
  for (int i = 0; i < 4 && remaining.length2() > 1e-12f; ++i) {
    const float length = remaining.length();
    const btVector3 dir = remaining / length;
    const Hit h = sweep(dir, length);
    pos += dir * h.travel;
    if (!h.hit) break;
    btVector3 n = h.normal;
    if (walkable(n)) n = surfaceAhead(h, dir);
    if (!walkable(n)) {
      flags |= Sides;
      n.setY(0);
      if (n.length2() < 1e-8f) break;
      n.normalize();
    }
    remaining = dir * (length - h.travel);
    remaining -= n * remaining.dot(n);
    if (remaining.dot(horizontal) <= 0) break;
  }

  // Down: the downward part of the motion and the step height back; from the ground, one step
  // further to keep to slopes and stairs on the way down, dropped if no ground is that close.
  auto down = [&](float distance) {
    btVector3 d = -up * distance;
    for (int i = 0; i < 4; ++i) {
      const float length = d.length();
      if (length < 1e-6f) break;
      const btVector3 dir = d / length;
      const Hit h = sweep(dir, length);
      pos += dir * h.travel;
      if (!h.hit) break;
      if (walkable(h.normal) || edgeOfWalkable(h)) return true;
      flags |= Sides;
      d = dir * (length - h.travel);
      d -= h.normal * d.dot(h.normal);
      if (d.y() > -1e-6f) break;
    }
    return false;
  };
  const float drop = std::max(-motion.y, 0.0f) + raised;
  const float snap = walking && wasGrounded && motion.y <= 0 ? std::max(0.0f, stepOffset) : 0.0f;
  if (drop + snap > 0) {
    const btVector3 before = pos;
    const int flagsBefore = flags;
    bool landed = down(drop + snap);
    if (!landed && snap > 0) {
      pos = before;
      flags = flagsBefore;
      landed = down(drop);
    }
    if (landed) flags |= Below;
  }

  flags_ = flags;
  Transform& t = transform();
  t.position(t.position() + toGlm(pos - origin));
  w.place(*this);
  return flags;
}

namespace {
const bool registered = [] {
  reflect::Class<CharacterController>("CharacterController")
      .module("engine")
      .base<Collider>()
      .field("radius", &CharacterController::radius)
      .field("height", &CharacterController::height)
      .field("centre", &CharacterController::centre)
      .field("stepOffset", &CharacterController::stepOffset)
      .field("slopeLimit", &CharacterController::slopeLimit)
      .field("skinWidth", &CharacterController::skinWidth)
      .property("isGrounded", &CharacterController::isGrounded)
      .property("collisionFlags", &CharacterController::collisionFlags)
      .method("Move", &CharacterController::Move);
  return true;
}();
}  // namespace

}  // namespace engine::physics
