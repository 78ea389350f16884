// The base of every collider: a shape placed on its scene object, in the object's layer.
//
// A collider is in the collision world while it is enabled on an effectively active object. It
// follows its object: a moved, turned or re-scaled object (or ancestor) is picked up before the
// trigger step of each frame and before queries (Physics::sync); one that stands still costs
// nothing per frame. Shape sizes are in the object's local units and are multiplied by its world
// scale. The shape fields and `isTrigger` are read when the collider joins the world (and at the
// sync after that, so fields set right after adding the component count), whenever its object
// moves, and at refresh(): after changing them on a collider that stands still, call refresh().
//
// Trigger volumes (`isTrigger`) are never hit by queries or by character controllers. In the
// trigger step of each frame, every pair of a trigger and another collider (trigger or not) whose
// shapes really overlap reports enter once when the overlap begins and leave once when it ends, to
// the behaviours of both objects (Engine::triggerContact, `other` being the other collider).
// Within a frame, pairs report in the order of the colliders' creation.
//
// The rules for pairs whose side goes away:
//  - Deactivating (hiding) either object does not count as leaving. The pair is kept, silent,
//    while the object is inactive. When it is active again and the shapes still overlap, nothing
//    is reported (it never left); if they no longer overlap, leave is reported then. A player rig
//    hidden while seated in a zone and shown again in the same place is thus still in the zone.
//  - Disabling either collider ends its pairs with no leave; enabling it again starts afresh, so a
//    collider enabled inside a volume reports enter.
//  - Destroying either side ends its pairs with no leave.
#pragma once

#include <array>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "engine/core/component.h"

class btCollisionShape;

namespace engine::physics {

class Physics;
struct Body;

class Collider : public Component {
 public:
  bool isTrigger = false;
  // The fields a shape is built from; a change rebuilds the shape.
  using ShapeKey = std::array<float, 6>;

  ~Collider() override;

  // Re-reads the shape fields, `isTrigger` and the pose now.
  void refresh();
  // In the collision world now: enabled, on an effectively active object, with a valid shape.
  bool inWorld() const;
  Physics* physics() const { return physics_; }

 protected:
  Collider();

  // The shape for the fields at world scale `scale`; nullptr (after logging why) when none can
  // be made. The shape is centred on localCentre().
  virtual std::unique_ptr<btCollisionShape> buildShape(const glm::vec3& scale) = 0;
  // The shape's centre in the object's local space (before scale).
  virtual glm::vec3 localCentre() const = 0;
  virtual ShapeKey shapeKey() const = 0;
  // The world pose of the shape: by default the object's pose applied to localCentre(). The
  // character controller stays upright and unscaled.
  virtual glm::vec3 shapeCentre() const;
  virtual glm::quat shapeRotation() const;

  void onCreate() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  friend class Physics;
  friend struct World;
  friend class CharacterController;

  Physics* physics_ = nullptr;
  std::unique_ptr<Body> body_;
};

}  // namespace engine::physics
