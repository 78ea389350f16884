// An agent that walks its scene object over the navigation mesh.
//
// Each frame, in the simulation step, the agent steers along its path to the destination:
// it speeds up and slows down by `acceleration`, never goes faster than `speed`, comes to rest
// `stoppingDistance` short of the destination, stays on the mesh, writes its position to its
// object (the mesh point raised by `baseOffset`) and turns the object about the vertical axis
// towards where it is going at `angularSpeed`. Units: metres, seconds, degrees; scaled time, so
// a time scale of 0 holds it.
//
// The mesh's heights lie up to one cell height (BuildSettings::cellHeight) above the surfaces
// it was built from; `baseOffset` can take that up.
//
// The agent takes its place on the mesh from its object's position when it first moves, after
// each mesh rebuild, and whenever something else has moved the object (that counts as a Warp).
#pragma once

#include <glm/glm.hpp>
#include <memory>

#include "engine/core/component.h"

namespace engine::nav {

class NavService;

class NavAgent : public Behaviour {
 public:
  NavAgent();
  ~NavAgent() override;

  float speed = 3.5f;         // metres per second at most
  float acceleration = 8.0f;  // metres per second squared, for speeding up and braking; 0: at once
  float angularSpeed = 120.0f;    // degrees per second
  float stoppingDistance = 0.0f;  // metres short of the destination where it comes to rest
  float radius = 0.5f;      // metres; how far off the mesh a place or destination is looked for
  float height = 2.0f;      // metres; as above, up and down
  float baseOffset = 0.0f;  // metres from the mesh up to the object's position

  // Plans a path to the point of the mesh nearest `point` and follows it. False, leaving the
  // current path and destination as they were, when no mesh is there or the point cannot be
  // reached from where the agent stands. Does not undo Stop.
  bool SetDestination(glm::vec3 point);
  // Halts the agent where it is, at once; the path is kept and Resume goes on along it.
  void Stop();
  void Resume();
  bool isStopped() const { return stopped_; }
  void isStopped(bool stopped);

  // The point the current path leads to (on the mesh), or the last one it led to.
  glm::vec3 destination() const { return destination_; }
  // Along the path from the agent to the destination; 0 without a path.
  float remainingDistance() const { return remaining_; }
  // World metres per second of the last step.
  glm::vec3 velocity() const { return velocity_; }
  bool hasPath() const { return hasPath_; }
  bool isOnNavMesh() const;

  // Puts the agent at the point of the mesh nearest `point` at once, at rest. A path it had is
  // planned again from there. False (and nothing moves) when no mesh is near the point.
  bool Warp(glm::vec3 point);

  // One step of `dt` seconds; the navigation service calls it.
  void advance(NavService& service, float dt);

 protected:
  void onDisable() override;

 private:
  struct State;

  bool place(NavService& service);
  bool placeAt(NavService& service, const glm::vec3& point);
  bool plan(NavService& service, const glm::vec3& point);
  float measureRemaining(NavService& service);
  void writePosition(const glm::vec3& onMesh);
  void turn(float dt);

  std::unique_ptr<State> state_;
  glm::vec3 destination_{0.0f};
  glm::vec3 velocity_{0.0f};
  float remaining_ = 0.0f;
  bool stopped_ = false;
  bool hasPath_ = false;
};

}  // namespace engine::nav
