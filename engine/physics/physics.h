// The physics service of one engine: colliders in a Bullet collision world, queries against them,
// and the trigger-contact step.
//
// attach(engine) makes the service for an engine (once; later calls return the same one) and
// plugs its frame work into Stage::Triggers. The engine owns it (Engine::addService) and destroys
// it after its scenes, so nothing outlives the engine that many tests make and drop. Colliders
// attach by themselves when they are created, so scene data needs no extra step.
//
// Units are metres; directions need not be normalised. Queries see colliders that are enabled on
// effectively active objects, never trigger volumes, and only layers in the mask (bit per layer).
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/layers.h"

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace engine::physics {

class Collider;
struct World;

struct RaycastHit {
  Collider* collider = nullptr;  // valid for the current call only
  SceneObject* object = nullptr;
  glm::vec3 point{0};
  glm::vec3 normal{0};  // unit, facing the ray's origin
  float distance = 0;   // from the origin along the direction, in metres
};

class Physics {
 public:
  explicit Physics(Engine& engine);
  ~Physics();
  Physics(const Physics&) = delete;
  Physics& operator=(const Physics&) = delete;

  // The nearest hit within `maxDistance` of `origin` along `direction`. A ray that starts inside a
  // convex collider does not hit that collider.
  std::optional<RaycastHit> raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                    LayerMask mask = allLayers);
  // Whether any collider of the mask touches or overlaps the sphere.
  bool checkSphere(const glm::vec3& centre, float radius, LayerMask mask = allLayers);
  // Every collider of the mask touching the sphere, in creation order.
  std::vector<Collider*> overlapSphere(const glm::vec3& centre, float radius, LayerMask mask = allLayers);

  // Brings every collider whose object (or an ancestor) moved, turned or was scaled since the
  // last sync up to date (see Collider for when shape fields are read). The frame work does this before the trigger step, and the
  // first query of a frame does it when the frame work has not run yet; call it after moving
  // objects mid-frame when a query in the same frame must see the new places.
  void sync();
  // The frame work: sync, then trigger contacts (see Collider for the rules).
  void step();

  // Colliders currently in the collision world (enabled, on active objects).
  int colliderCount() const;
  Engine& engine() const { return engine_; }
  World& world() { return *world_; }

 private:
  void syncIfStale();

  Engine& engine_;
  std::unique_ptr<World> world_;
};

// The engine's physics service, made on first use.
Physics& attach(Engine& engine);
// The same; the name reads better at query sites.
inline Physics& world(Engine& engine) { return attach(engine); }

}  // namespace engine::physics
