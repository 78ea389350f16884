#include "engine/physics/physics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/mesh_data.h"
#include "engine/physics/world.h"

namespace engine::physics {

namespace {

LayerMask layerBit(const btCollisionObject* o) { return Layers::mask(colliderOf(o)->object().layer()); }

// Queries: no trigger volumes, only layers of the mask.
bool queryable(const btBroadphaseProxy* proxy, LayerMask mask) {
  auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  return !isTriggerBody(o) && (layerBit(o) & mask) != 0;
}

// The nearest queryable shape along a ray. Boxes and spheres are met by exact tests here, which
// are several times cheaper than Bullet's general convex ray cast; other shapes go to Bullet. A ray
// that starts inside a convex shape does not hit it (Bullet's own casts agree).
struct RayCollector : btBroadphaseRayCallback {
  btVector3 from, to;
  LayerMask mask;
  btScalar best = 1;  // fraction of from..to
  const btCollisionObject* hit = nullptr;
  btVector3 normal{0, 0, 0};

  RayCollector(const btVector3& f, const btVector3& t, LayerMask m) : from(f), to(t), mask(m) {
    const btVector3 dir = (t - f).normalized();
    for (int i = 0; i < 3; ++i) {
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
    const btVector3 p = x * -half, q = x * half;
    const btScalar r = shape->getRadius();
    const btVector3 d = to - from, axisVec = q - p;
    const btScalar len2 = axisVec.length2();
    // Inside already: no hit.
    {
      const btScalar t = len2 > 0 ? btClamped((from - p).dot(axisVec) / len2, btScalar(0), btScalar(1)) : 0;
      if ((from - (p + axisVec * t)).length2() <= r * r) return false;
    }
    btScalar best = BT_LARGE_FLOAT;
    btVector3 bestNormal(0, 0, 0);
    auto sphere = [&](const btVector3& c) {
      const btVector3 m = from - c;
      const btScalar a = d.dot(d), b = m.dot(d), cc = m.dot(m) - r * r;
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
      const btVector3 dPerp = d - u * d.dot(u), mPerp = m - u * m.dot(u);
      const btScalar a = dPerp.dot(dPerp), b = mPerp.dot(dPerp), c = mPerp.dot(mPerp) - r * r;
      const btScalar disc = b * b - a * c;
      if (a > 1e-12f && disc >= 0) {
        const btScalar t = (-b - std::sqrt(disc)) / a;
        const btScalar along = (m + d * t).dot(u);
        if (t >= 0 && t < best && along >= 0 && along * along <= len2) {
          best = t;
          bestNormal = ((m + d * t) - u * along).normalized();
        }
      }
    }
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
      btScalar enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
      int axis = -1;
      for (int i = 0; i < 3; ++i) {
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
      if (b > 0 || disc < 0) return false;
      const btScalar t = (-b - std::sqrt(disc)) / dd;
      if (t > 1) return false;
      fraction = t;
      n = (m + d * t).normalized();
      return true;
    }
    if (kind == CAPSULE_SHAPE_PROXYTYPE) return capsule(static_cast<const btCapsuleShape*>(shape), x, fraction, n);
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

// Real overlaps (contact points at or below zero distance) of one object against the world.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* self;
  LayerMask mask;
  bool triggersToo;
  bool stopAtFirst;
  std::vector<const btCollisionObject*>* found;
  bool any = false;

  OverlapCallback(const btCollisionObject* s, LayerMask m, bool triggers, bool first,
                  std::vector<const btCollisionObject*>* out)
      : self(s), mask(m), triggersToo(triggers), stopAtFirst(first), found(out) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (stopAtFirst && any) return false;
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o == self) return false;
    if (!triggersToo && isTriggerBody(o)) return false;
    return (layerBit(o) & mask) != 0;
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper* w1, int, int) override {
    if (cp.getDistance() > 0) return 0;  // near, not touching
    const btCollisionObject* other =
        w0->getCollisionObject() == self ? w1->getCollisionObject() : w0->getCollisionObject();
    any = true;
    if (found && (found->empty() || found->back() != other)) found->push_back(other);
    return 0;
  }
};

}  // namespace

// ---- the collision world ---------------------------------------------------------------------

World::World() { probe.setCollisionShape(&probeShape); }

World::~World() {
  for (Collider* c : colliders) {
    if (c->body_->inWorld) world.removeCollisionObject(&c->body_->object);
    c->body_.reset();
    c->physics_ = nullptr;
  }
}

bool World::moved(const Collider& c) {
  const Transform* t = &c.transform();
  for (const Link& l : c.body_->chain) {
    // Each link is checked before its parent pointer is followed, so no stale pointer is read.
    if (l.transform != t || t->parent() != l.parent || t->localPosition() != l.position ||
        t->localRotation() != l.rotation || t->localScale() != l.scale)
      return true;
    t = l.parent;
  }
  return false;
}

bool World::place(Collider& c) {
  Body& b = *c.body_;
  const Transform& t = c.transform();
  const glm::vec3 scale = t.lossyScale();
  const Collider::ShapeKey key = c.shapeKey();
  if (!b.shape || key != b.key || scale != b.scale) {
    // Bullet keeps shape facts in the broadphase proxy: a new shape goes in by removal and re-adding.
    const bool listed = b.object.getBroadphaseHandle() != nullptr;
    if (listed) world.removeCollisionObject(&b.object);
    b.key = key;
    b.scale = scale;
    b.shape.reset();
    b.innerShape.reset();
    b.shape = c.buildShape(scale);
    if (!b.shape) {
      b.object.setCollisionShape(nullptr);
      if (listed) {
        b.inWorld = false;
        --inWorldCount;
      }
      return false;
    }
    b.object.setCollisionShape(b.shape.get());
    if (listed) world.addCollisionObject(&b.object, 1, 0);
  }
  b.chain.clear();
  for (const Transform* at = &t; at; at = at->parent())
    b.chain.push_back({at, at->parent(), at->localPosition(), at->localRotation(), at->localScale()});
  const glm::vec3 centre = t.transformPoint(c.localCentre());
  b.object.setWorldTransform(btTransform(toBt(c.shapeRotation()), toBt(centre)));
  if (b.object.getBroadphaseHandle()) world.updateSingleAabb(&b.object);
  b.changed = generation;
  return true;
}

void World::add(Collider& c) {
  Body& b = *c.body_;
  if (b.inWorld) return;
  if (!place(c)) return;
  b.object.setUserIndex(c.isTrigger ? triggerMark : 0);
  // Broadphase pairs are never used (queries and the trigger step test on demand); the mask of 0
  // keeps Bullet from tracking any.
  world.addCollisionObject(&b.object, 1, 0);
  world.updateSingleAabb(&b.object);
  b.inWorld = true;
  b.changed = generation;
  treeDirty = true;
  ++inWorldCount;
}

void World::remove(Collider& c) {
  Body& b = *c.body_;
  if (!b.inWorld) return;
  b.inWorld = false;
  world.removeCollisionObject(&b.object);
  --inWorldCount;
}

void World::dropPairs(const Collider& c) {
  std::erase_if(pairs, [&](const Pair& p) { return p.a.get() == &c || p.b.get() == &c; });
}

// ---- the service -----------------------------------------------------------------------------

Physics::Physics(Engine& engine) : engine_(engine), world_(std::make_unique<World>()) {}
Physics::~Physics() = default;

int Physics::colliderCount() const { return world_->inWorldCount; }

void Physics::sync() {
  World& w = *world_;
  w.syncedFrame = engine_.time().frame;
  for (Collider* c : w.colliders) {
    Body& b = *c->body_;
    if (!b.inWorld) continue;
    b.object.setUserIndex(c->isTrigger ? triggerMark : 0);
    if (World::moved(*c) || c->shapeKey() != b.key) w.place(*c);
  }
  if (w.treeDirty) {
    // Bullet rebalances its tree only in a simulation step, which this world never takes.
    w.broadphase.optimize();
    w.treeDirty = false;
  }
}

void Physics::syncIfStale() {
  if (world_->syncedFrame != engine_.time().frame || world_->treeDirty) sync();
}

std::optional<RaycastHit> Physics::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                           LayerMask mask) {
  const float length = glm::length(direction);
  if (!(length > 0) || !(maxDistance > 0) || mask == 0) return std::nullopt;
  syncIfStale();
  const float reach = std::min(maxDistance, 1e6f);
  const glm::vec3 end = origin + direction / length * reach;
  RayCollector cb(toBt(origin), toBt(end), mask);
  world_->broadphase.rayTest(cb.from, cb.to, cb);
  if (!cb.hit) return std::nullopt;
  RaycastHit hit;
  hit.collider = colliderOf(cb.hit);
  hit.object = &hit.collider->object();
  hit.point = toGlm(cb.from.lerp(cb.to, cb.best));
  hit.normal = toGlm(cb.normal);
  hit.distance = cb.best * reach;
  return hit;
}

bool Physics::checkSphere(const glm::vec3& centre, float radius, LayerMask mask) {
  if (!(radius > 0) || mask == 0) return false;
  syncIfStale();
  World& w = *world_;
  w.probeShape.setUnscaledRadius(radius);
  w.probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(centre)));
  OverlapCallback cb(&w.probe, mask, false, true, nullptr);
  w.world.contactTest(&w.probe, cb);
  return cb.any;
}

std::vector<Collider*> Physics::overlapSphere(const glm::vec3& centre, float radius, LayerMask mask) {
  std::vector<Collider*> out;
  if (!(radius > 0) || mask == 0) return out;
  syncIfStale();
  World& w = *world_;
  w.probeShape.setUnscaledRadius(radius);
  w.probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(centre)));
  std::vector<const btCollisionObject*> found;
  OverlapCallback cb(&w.probe, mask, false, false, &found);
  w.world.contactTest(&w.probe, cb);
  for (const btCollisionObject* o : found) out.push_back(colliderOf(o));
  std::sort(out.begin(), out.end(), [](Collider* a, Collider* b) { return a->creationIndex() < b->creationIndex(); });
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

void Physics::step() {
  sync();
  World& w = *world_;

  // Which pairs overlap now: bounds from the broadphase, then shape tests where either side has
  // changed since the last answer.
  struct Bounds : btBroadphaseAabbCallback {
    const btCollisionObject* self;
    std::vector<const btCollisionObject*>* out;
    bool process(const btBroadphaseProxy* p) override {
      auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
      if (o != self) out->push_back(o);
      return true;
    }
  };
  std::vector<Pair>& now = w.now;
  std::vector<const btCollisionObject*>& near = w.near;
  std::vector<Body::Seen>& seen = w.seen;
  now.clear();
  for (Collider* c : w.colliders) {
    Body& body = *c->body_;
    if (!c->isTrigger || !body.inWorld) {
      body.seen.clear();
      continue;
    }
    near.clear();
    Bounds bounds;
    bounds.self = &body.object;
    bounds.out = &near;
    const btBroadphaseProxy* proxy = body.object.getBroadphaseHandle();
    w.broadphase.aabbTest(proxy->m_aabbMin, proxy->m_aabbMax, bounds);
    seen.clear();
    for (const btCollisionObject* o : near) {
      Collider* other = colliderOf(o);
      const Body::Seen* before = nullptr;
      for (const Body::Seen& s : body.seen)
        if (s.other == o) before = &s;
      if (before && body.changed < before->at && other->body_->changed < before->at) {
        seen.push_back(*before);
      } else {
        OverlapCallback cb(&body.object, allLayers, true, true, nullptr);
        w.world.contactPairTest(&body.object, const_cast<btCollisionObject*>(o), cb);
        seen.push_back({o, cb.any, w.generation});
      }
      if (!seen.back().touching) continue;
      Collider* a = c->creationIndex() < other->creationIndex() ? c : other;
      Collider* b = a == c ? other : c;
      now.push_back({Handle<Collider>(a), Handle<Collider>(b), a->creationIndex(), b->creationIndex()});
    }
    body.seen.swap(seen);
  }
  ++w.generation;
  std::sort(now.begin(), now.end());
  now.erase(std::unique(now.begin(), now.end(), [](const Pair& x, const Pair& y) { return !(x < y) && !(y < x); }),
            now.end());

  // Compare with the pairs of the last frame; silent pairs of inactive objects stay.
  std::vector<ContactEvent>& events = w.events;
  std::vector<Pair>& next = w.next;
  events.clear();
  next.clear();
  std::size_t i = 0, j = 0;
  auto ended = [&](const Pair& p) {
    Collider* a = p.a.get();
    Collider* b = p.b.get();
    if (!a || !b || a->destroying() || b->destroying() || !a->enabled() || !b->enabled()) return;
    if (!a->object().activeInHierarchy() || !b->object().activeInHierarchy()) {
      next.push_back(p);
      return;
    }
    events.push_back({p, false});
  };
  while (i < w.pairs.size() || j < now.size()) {
    if (j == now.size() || (i < w.pairs.size() && w.pairs[i] < now[j])) {
      ended(w.pairs[i++]);
    } else if (i == w.pairs.size() || now[j] < w.pairs[i]) {
      events.push_back({now[j], true});
      next.push_back(now[j++]);
    } else {
      next.push_back(now[j++]);
      ++i;
    }
  }
  w.pairs.swap(next);

  // Reports go out after the bookkeeping, since handlers may disable, hide or destroy either
  // side. A collider disabled by an earlier report in this frame gets no further reports.
  // Reports go from a copy: a handler that runs the step again must not pull the list away.
  const std::vector<ContactEvent> due = events;
  for (const ContactEvent& e : due) {
    Collider* a = e.pair.a.get();
    Collider* b = e.pair.b.get();
    if (!a || !b || !a->enabled() || !b->enabled()) continue;
    if (e.enter && !std::binary_search(w.pairs.begin(), w.pairs.end(), e.pair)) continue;
    engine_.triggerContact(a->object(), *b, e.enter);
    a = e.pair.a.get();
    b = e.pair.b.get();
    if (a && b) engine_.triggerContact(b->object(), *a, e.enter);
  }
}

Physics& attach(Engine& engine) {
  if (Physics* existing = engine.service<Physics>()) return *existing;
  Physics& made = engine.addService<Physics>(engine);
  // The engine clears its systems before it destroys its services, so the reference holds.
  engine.addSystem(Stage::Triggers, [&made](Engine&) { made.step(); });
  return made;
}

}  // namespace engine::physics
