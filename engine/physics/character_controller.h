// A character controller: an upright capsule that moves only when asked, by Move().
//
// Move collides with every collider that is not a trigger volume, whatever its layer, and
// slides along walls, climbs steps up to `stepOffset` metres, walks up and down slopes up to
// `slopeLimit` degrees from level (steeper ones act as walls, and it slides down them), and keeps
// `skinWidth` metres clear of what it touches. It starts each move by stepping out of anything
// that has moved into it. Steps and the keeping to the ground on the way down a slope work only
// when the controller was grounded after its previous move.
//
// The capsule is `height` metres end to end and `radius` metres round, its middle `centre`
// metres from the object's position (world axes); it never turns or scales with the object. It is also a collider: it
// triggers volumes (tag its object "Player" for the story's volumes) and queries see it.
#pragma once

#include "engine/physics/collider.h"

namespace engine::physics {

class CharacterController : public Collider {
 public:
  // What the last move touched, as bits.
  enum Flags : int { None = 0, Sides = 1, Above = 2, Below = 4 };

  float radius = 0.5f;
  float height = 2;
  glm::vec3 centre{0};
  float stepOffset = 0.3f;
  float slopeLimit = 45;  // degrees
  float skinWidth = 0.08f;

  // Moves the object by `motion` (world space, metres) as far as the world lets it; returns the
  // flags of what it touched. A controller that is disabled or on an inactive object stays put
  // and returns None (with one warning).
  int Move(glm::vec3 motion);
  // Standing on walkable ground after the last move.
  bool isGrounded() const { return (flags_ & Below) != 0; }
  int collisionFlags() const { return flags_; }

 protected:
  std::unique_ptr<btCollisionShape> buildShape(const glm::vec3& scale) override;
  glm::vec3 localCentre() const override { return centre; }
  ShapeKey shapeKey() const override { return {radius, height, 0, 0, 0, 0}; }
  glm::vec3 shapeCentre() const override;
  glm::quat shapeRotation() const override { return glm::quat(1, 0, 0, 0); }

 private:
  int flags_ = None;
  bool warned_ = false;
};

}  // namespace engine::physics
