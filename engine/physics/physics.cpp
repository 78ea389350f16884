#include "engine/physics/physics.h"

#include <algorithm>
#include <unordered_map>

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

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
  LayerMask mask;
  RayCallback(const btVector3& from, const btVector3& to, LayerMask m) : ClosestRayResultCallback(from, to), mask(m) {}
  // Bullet's ray against a convex shape it starts inside reports no hit, as the contract wants.
  bool needsCollision(btBroadphaseProxy* proxy) const override { return queryable(proxy, mask); }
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

// The services by engine. An entry whose service is gone belongs to an engine that no longer
// exists (a new engine may reuse its address); it is replaced on the next attach.
std::unordered_map<const Engine*, std::weak_ptr<Physics>>& services() {
  static std::unordered_map<const Engine*, std::weak_ptr<Physics>> s;
  return s;
}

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
}

void Physics::syncIfStale() {
  if (world_->syncedFrame != engine_.time().frame) sync();
}

std::optional<RaycastHit> Physics::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                           LayerMask mask) {
  const float length = glm::length(direction);
  if (!(length > 0) || !(maxDistance > 0) || mask == 0) return std::nullopt;
  syncIfStale();
  const float reach = std::min(maxDistance, 1e6f);
  const glm::vec3 end = origin + direction / length * reach;
  RayCallback cb(toBt(origin), toBt(end), mask);
  world_->world.rayTest(cb.m_rayFromWorld, cb.m_rayToWorld, cb);
  if (!cb.hasHit()) return std::nullopt;
  RaycastHit hit;
  hit.collider = colliderOf(cb.m_collisionObject);
  hit.object = &hit.collider->object();
  hit.point = toGlm(cb.m_hitPointWorld);
  hit.normal = glm::normalize(toGlm(cb.m_hitNormalWorld));
  hit.distance = cb.m_closestHitFraction * reach;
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

  // Which pairs overlap now.
  std::vector<Pair> now;
  std::vector<const btCollisionObject*> found;
  for (Collider* c : w.colliders) {
    if (!c->isTrigger || !c->body_->inWorld) continue;
    found.clear();
    OverlapCallback cb(&c->body_->object, allLayers, true, false, &found);
    w.world.contactTest(&c->body_->object, cb);
    for (const btCollisionObject* o : found) {
      Collider* other = colliderOf(o);
      Collider* a = c->creationIndex() < other->creationIndex() ? c : other;
      Collider* b = a == c ? other : c;
      now.push_back({Handle<Collider>(a), Handle<Collider>(b), a->creationIndex(), b->creationIndex()});
    }
  }
  std::sort(now.begin(), now.end());
  now.erase(std::unique(now.begin(), now.end(), [](const Pair& x, const Pair& y) { return !(x < y) && !(y < x); }),
            now.end());

  // Compare with the pairs of the last frame; silent pairs of inactive objects stay.
  struct Event {
    Pair pair;
    bool enter;
  };
  std::vector<Event> events;
  std::vector<Pair> next;
  next.reserve(now.size() + w.pairs.size());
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
  w.pairs = std::move(next);

  // Reports go out after the bookkeeping, since handlers may disable, hide or destroy either
  // side. A collider disabled by an earlier report in this frame gets no further reports.
  for (const Event& e : events) {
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
  auto& map = services();
  if (auto it = map.find(&engine); it != map.end())
    if (auto existing = it->second.lock()) return *existing;
  auto service = std::make_shared<Physics>(engine);
  engine.addSystem(Stage::Triggers, [service](Engine&) { service->step(); });
  map[&engine] = service;
  return *service;
}

}  // namespace engine::physics
