// Inside the physics service: the Bullet collision world and the per-collider body. Only the
// physics folder includes this header (it brings Bullet in).
#pragma once

#include <btBulletCollisionCommon.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/layers.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"

namespace engine::physics {

inline btVector3 toBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 toGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }

struct World;

// A collider's body in the collision world. It watches its object's transform while it is in the
// world, so a collider whose object (and ancestors) stand still costs nothing per frame: only
// those that moved are placed again at the next sync.
struct Body final : MoveWatcher {
  Body(Collider& owner, World& world) : owner(owner), world(world) {}
  ~Body();
  void moved() override;

  Collider& owner;
  World& world;
  btCollisionObject object;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionShape> innerShape;  // what a scaling wrapper points at
  Collider::ShapeKey key{};
  glm::vec3 scale{1};
  bool inWorld = false;
  bool trigger = false;        // isTrigger as last placed
  bool inTriggerList = false;  // listed in World::triggers
  bool stale = false;          // moved (or new) since last placed
  bool listed = false;         // in World::stale
  long long changed = 0;       // World::generation when last placed

  // Trigger volumes: what their bounds overlapped at the last trigger step, and whether the shapes
  // touched, tested at generation `at`. A pair neither of whose bodies changed since keeps its
  // answer, so resting geometry costs no shape test per frame.
  struct Seen {
    const btCollisionObject* other;
    bool touching;
    long long at;
  };
  std::vector<Seen> seen;
};

// The user index of a body's collision object marks trigger volumes, which queries skip.
inline constexpr int triggerMark = 1;

inline Collider* colliderOf(const btCollisionObject* o) { return static_cast<Collider*>(o->getUserPointer()); }
inline bool isTriggerBody(const btCollisionObject* o) { return o->getUserIndex() == triggerMark; }
// The layer bit of a body's object, read when asked: objects may change layer at any time.
LayerMask layerBit(const btCollisionObject* o);
// What queries may meet: no trigger volumes, only layers of the mask.
inline bool queryable(const btBroadphaseProxy* proxy, LayerMask mask) {
  auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  return !isTriggerBody(o) && (layerBit(o) & mask) != 0;
}

struct Pair {
  Handle<Collider> a, b;  // a was created first
  long long ka, kb;       // creation indices, the pair's order
  bool operator<(const Pair& o) const { return ka != o.ka ? ka < o.ka : kb < o.kb; }
};

struct MeshShape;

struct ContactEvent {
  Pair pair;
  bool enter;
};

// Bullet's default pools hold 4096 contact manifolds and collision algorithms (about 4 MiB,
// written through when made). This world never simulates: queries and the trigger step make
// algorithms one pair at a time and free them at once, so a few suffice (more come from the heap).
btDefaultCollisionConstructionInfo smallPools();

struct World {
  btDefaultCollisionConfiguration config{smallPools()};
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &config};

  std::vector<Collider*> colliders;  // every collider that has a body, in creation order
  std::vector<Collider*> triggers;   // trigger volumes in the world, in creation order
  std::vector<Collider*> stale;      // bodies that moved or joined since the last sync
  std::vector<Collider*> staleScratch;
  std::vector<Pair> pairs;           // overlapping pairs, sorted
  long long syncedFrame = -1;
  long long generation = 1;  // counts trigger steps
  bool treeDirty = false;     // colliders were added since the broadphase was last rebalanced
  int inWorldCount = 0;

  // Scratch of the trigger step, kept to spare allocations each frame.
  std::vector<Pair> now, next;
  std::vector<ContactEvent> events;
  std::vector<const btCollisionObject*> near;
  std::vector<Body::Seen> seen;

  btSphereShape probeShape{1};
  btCollisionObject probe;

  // Triangle shapes by mesh name ("box", "kitchen/table"), shared by mesh colliders.
  std::map<std::string, std::shared_ptr<MeshShape>> meshes;

  World();
  ~World();

  // Places the body at the collider's current pose (and rebuilds the shape when its fields or the
  // world scale changed). Returns false when no shape could be made.
  bool place(Collider& c);
  // Marks the body to be placed again at the next sync.
  void markStale(Body& b);
  // Keeps `triggers` to the trigger volumes in the world.
  void listTrigger(Body& b);
  void add(Collider& c);
  void remove(Collider& c);
  // Forgets the pairs of a collider without reports.
  void dropPairs(const Collider& c);
};

}  // namespace engine::physics
