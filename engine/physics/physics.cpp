#include "engine/physics/physics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/mesh_shape.h"
#include "engine/physics/ray_cast.h"
#include "engine/physics/world.h"

namespace engine::physics {

namespace {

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

LayerMask layerBit(const btCollisionObject* o) {
  return Layers::mask(colliderOf(o)->object().layer());
}

btDefaultCollisionConstructionInfo smallPools() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 16;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 16;
  return info;
}

Body::~Body() {
  if (listed) std::erase(world.stale, &owner);
}

void Body::moved() { world.markStale(*this); }

void World::markStale(Body& b) {
  b.stale = true;
  if (b.listed) return;
  b.listed = true;
  stale.push_back(&b.owner);
}

void World::listTrigger(Body& b) {
  const bool want = b.inWorld && b.trigger;
  if (want == b.inTriggerList) return;
  b.inTriggerList = want;
  Collider* c = &b.owner;
  if (want)
    triggers.insert(std::upper_bound(triggers.begin(), triggers.end(), c,
                                     [](const Collider* x, const Collider* y) {
                                       return x->creationIndex() < y->creationIndex();
                                     }),
                    c);
  else
    std::erase(triggers, c);
}

World::World() {
  probe.setCollisionShape(&probeShape);
  // Nothing asks the broadphase for its pairs (the mask of 0 keeps it from tracking any), so a
  // proxy that is made or moves need not walk the trees looking for them.
  broadphase.m_deferedcollide = true;
}

World::~World() {
  for (Collider* c : colliders) {
    if (c->body_->inWorld) world.removeCollisionObject(&c->body_->object);
    c->body_.reset();
    c->physics_ = nullptr;
  }
}

bool World::place(Collider& c) {
  Body& b = *c.body_;
  const Transform& t = c.transform();
  const glm::vec3 scale = t.lossyScale();
  const Collider::ShapeKey key = c.shapeKey();
  b.stale = false;
  if (!b.shape || key != b.key || scale != b.scale) {
    // Bullet keeps shape facts in the broadphase proxy: a new shape goes in by removal and
    // re-adding.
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
        b.stopWatching();
        listTrigger(b);
        --inWorldCount;
      }
      return false;
    }
    b.object.setCollisionShape(b.shape.get());
    if (listed) world.addCollisionObject(&b.object, 1, 0);
  }
  if (b.trigger != c.isTrigger) {
    b.trigger = c.isTrigger;
    b.object.setUserIndex(b.trigger ? triggerMark : 0);
    if (!b.trigger) b.seen.clear();
    listTrigger(b);
  }
  b.object.setWorldTransform(btTransform(toBt(c.shapeRotation()), toBt(c.shapeCentre())));
  if (b.object.getBroadphaseHandle()) world.updateSingleAabb(&b.object);
  b.changed = generation;
  return true;
}

void World::add(Collider& c) {
  Body& b = *c.body_;
  if (b.inWorld) return;
  if (!place(c)) return;
  // Broadphase pairs are never used (queries and the trigger step test on demand); the mask of 0
  // keeps Bullet from tracking any.
  world.addCollisionObject(&b.object, 1, 0);
  world.updateSingleAabb(&b.object);
  b.inWorld = true;
  b.changed = generation;
  listTrigger(b);
  c.transform().watch(b);
  // Placed again at the next sync: fields set right after the component was added count.
  markStale(b);
  treeDirty = true;
  ++inWorldCount;
}

void World::remove(Collider& c) {
  Body& b = *c.body_;
  if (!b.inWorld) return;
  b.inWorld = false;
  b.stopWatching();
  b.seen.clear();
  listTrigger(b);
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
  // Only what moved or joined: the bodies of resting colliders are not looked at.
  std::vector<Collider*>& due = w.staleScratch;
  due.swap(w.stale);
  for (Collider* c : due) {
    Body& b = *c->body_;
    b.listed = false;
    if (b.inWorld && b.stale) w.place(*c);
  }
  due.clear();
  if (w.treeDirty) {
    // Bullet rebalances its tree only in a simulation step, which this world never takes. Its
    // own rebalancing merges sets of up to 128 leaves bottom-up, which costs more than the scene
    // load itself for a few hundred colliders; splitting down to sets of 8 builds as good a tree
    // for queries at a small part of the cost.
    for (btDbvt& set : w.broadphase.m_sets) set.optimizeTopDown(8);
    w.treeDirty = false;
  }
}

void Physics::syncIfStale() {
  if (world_->syncedFrame != engine_.time().frame || world_->treeDirty) sync();
}

std::optional<RaycastHit> Physics::raycast(const glm::vec3& origin, const glm::vec3& direction,
                                           float maxDistance, LayerMask mask) {
  const float length = glm::length(direction);
  if (!(length > 0) || !(maxDistance > 0) || mask == 0) return std::nullopt;
  syncIfStale();
  const float reach = std::min(maxDistance, 1e6f);
  const glm::vec3 end = origin + direction / length * reach;
  const btVector3 from = toBt(origin), to = toBt(end);
  const RayResult r = castRay(*world_, from, to, mask);
  if (!r.hit) return std::nullopt;
  RaycastHit hit;
  hit.collider = colliderOf(r.hit);
  hit.object = &hit.collider->object();
  hit.point = toGlm(from.lerp(to, r.fraction));
  hit.normal = toGlm(r.normal);
  hit.distance = r.fraction * reach;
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

std::vector<Collider*> Physics::overlapSphere(const glm::vec3& centre, float radius,
                                              LayerMask mask) {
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
  std::sort(out.begin(), out.end(),
            [](Collider* a, Collider* b) { return a->creationIndex() < b->creationIndex(); });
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
  for (Collider* c : w.triggers) {
    Body& body = *c->body_;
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
      now.push_back(
          {Handle<Collider>(a), Handle<Collider>(b), a->creationIndex(), b->creationIndex()});
    }
    body.seen.swap(seen);
  }
  ++w.generation;
  std::sort(now.begin(), now.end());
  now.erase(std::unique(now.begin(), now.end(),
                        [](const Pair& x, const Pair& y) { return !(x < y) && !(y < x); }),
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
