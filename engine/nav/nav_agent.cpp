/*
 * Moves an object over the navigation mesh by steering along a Detour path corridor. place ties
 * the corridor to the current mesh generation and to the object's position, and has to succeed
 * before plan or a step may use the corridor. plan fills the corridor with a polygon path, and
 * advance then takes one step: measure the path, choose a velocity, let the corridor constrain the
 * move, write the position and turn the object. The position last written is remembered, so that a
 * move made by other code shows up as a difference and leads to a new placement.
 */
#include "engine/nav/nav_agent.h"

#include <DetourPathCorridor.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/nav/detour_mesh.h"
#include "engine/nav/nav_service.h"

namespace engine::nav {
namespace {

constexpr int kMaxPath = 512;      // polygons in a path
constexpr int kMaxCorners = 8;     // corners looked ahead each step
constexpr float kMovedBy = 1e-3f;  // metres: an object moved further than this was moved by others

glm::vec3 vec(const float* p) { return {p[0], p[1], p[2]}; }

}  // namespace

struct NavAgent::State {
  State() { corridor.init(kMaxPath); }
  dtPathCorridor corridor;
  // The mesh generation the agent was last placed on, or last failed to be placed on; the
  // corridor's polygon references count only while it equals the service's.
  long long generation = -1;
  bool placed = false;
  bool warned = false;
  glm::vec3 written{0.0f};
  // Filled by measureRemaining; only the first cornerCount entries of the three corner arrays are
  // meaningful.
  float corners[kMaxCorners * 3];
  unsigned char cornerFlags[kMaxCorners];
  dtPolyRef cornerPolys[kMaxCorners];
  int cornerCount = 0;
  dtPolyRef path[kMaxPath];
};

NavAgent::NavAgent() : state_(std::make_unique<State>()) {}
// Defined here, where State is complete, because unique_ptr needs the full type to delete it.
NavAgent::~NavAgent() = default;

namespace {
// How far across and up or down from a point the mesh is looked for.
glm::vec3 searchBox(const NavAgent& a) {
  // Half extents, with floors so that a tiny agent still finds the mesh: radius 0.8 searches 1.6 m
  // to each side, radius 0.1 still 1 m.
  return {std::max(1.0f, 2.0f * a.radius), std::max(0.5f, a.height),
          std::max(1.0f, 2.0f * a.radius)};
}
}  // namespace

// The service must have a mesh. On failure nothing changes; on success the corridor shrinks to the
// one polygon under the agent, so any path is dropped and the caller has to plan again.
bool NavAgent::placeAt(NavService& service, const glm::vec3& point) {
  dtPolyRef ref;
  glm::vec3 onMesh;
  if (!service.mesh()->nearest(point, searchBox(*this), ref, onMesh)) return false;
  State& s = *state_;
  s.corridor.reset(ref, &onMesh.x);
  s.placed = true;
  s.generation = service.generation();
  s.warned = false;
  velocity_ = glm::vec3(0.0f);
  hasPath_ = false;
  remaining_ = 0.0f;
  writePosition(onMesh);
  return true;
}

// Brings the agent onto the current mesh: after a rebuild, on its first use, and after its
// object was moved by someone else.
bool NavAgent::place(NavService& service) {
  if (!service.mesh()) return false;
  State& s = *state_;
  const glm::vec3 objectAt = transform().position();
  const bool current = s.placed && s.generation == service.generation();
  if (current && glm::distance(objectAt, s.written) <= kMovedBy) return true;
  // Read before placeAt clears hasPath_. After a rebuild `current` is false, so the old path is
  // not planned again.
  const bool replan = current && hasPath_;
  const glm::vec3 goal = destination_;
  // The object sits baseOffset above the mesh, so the offset comes off before the search;
  // writePosition adds it back.
  if (!placeAt(service, objectAt - glm::vec3(0.0f, baseOffset, 0.0f))) {
    // Placement is tried again on each call, but the warning appears once per mesh generation
    // until a placement succeeds.
    if (!s.warned || s.generation != service.generation())
      log::warning(describe() + " is not on the navigation mesh; it stays where it is");
    s.warned = true;
    s.placed = false;
    s.generation = service.generation();
    return false;
  }
  if (replan) plan(service, goal);
  return true;
}

// Starts from the corridor's position, so the agent must already be placed on the current mesh.
// The path, destination and remaining distance change only after the last check. A path too long
// for kMaxPath is cut before endRef and is refused like an unreachable point.
bool NavAgent::plan(NavService& service, const glm::vec3& point) {
  DetourMesh& mesh = *service.mesh();
  State& s = *state_;
  dtPolyRef endRef;
  glm::vec3 end;
  if (!mesh.nearest(point, searchBox(*this), endRef, end)) return false;
  int count = 0;
  const dtStatus status =
      mesh.query().findPath(s.corridor.getFirstPoly(), endRef, s.corridor.getPos(), &end.x,
                            &mesh.filter(), s.path, &count, kMaxPath);
  // A partial path ends somewhere else: the point is not reachable from here.
  if (dtStatusFailed(status) || count == 0 || s.path[count - 1] != endRef) return false;
  s.corridor.setCorridor(&end.x, s.path, count);
  destination_ = end;
  hasPath_ = true;
  remaining_ = measureRemaining(service);
  return true;
}

bool NavAgent::SetDestination(glm::vec3 point) {
  NavService* service = engine().service<NavService>();
  if (!service || !place(*service)) return false;
  return plan(*service, point);
}

void NavAgent::Stop() { isStopped(true); }
void NavAgent::Resume() { isStopped(false); }

void NavAgent::isStopped(bool stopped) {
  stopped_ = stopped;
  if (stopped) velocity_ = glm::vec3(0.0f);
}

bool NavAgent::isOnNavMesh() const {
  NavService* service = engine().service<NavService>();
  return service && service->mesh() && state_->placed &&
         state_->generation == service->generation();
}

bool NavAgent::Warp(glm::vec3 point) {
  NavService* service = engine().service<NavService>();
  if (!service || !service->mesh()) return false;
  // Plans again only if the old path belonged to the current mesh. Warp still returns true when
  // that planning fails; the agent is then left without a path.
  const bool replan = hasPath_ && state_->placed && state_->generation == service->generation();
  const glm::vec3 goal = destination_;
  if (!placeAt(*service, point)) return false;
  if (replan) plan(*service, goal);
  return true;
}

// The length of the path from the agent through its next corners; beyond the last corner seen,
// the straight line to the destination stands in.
float NavAgent::measureRemaining(NavService& service) {
  State& s = *state_;
  DetourMesh& mesh = *service.mesh();
  // Also refreshes the corners that advance steers by, so it must run before they are read. From
  // (0, 0, 0) through corners (3, 0, 0) and (3, 0, 4), the latter flagged as the end, the result
  // is 3 + 4 = 7.
  s.cornerCount = s.corridor.findCorners(s.corners, s.cornerFlags, s.cornerPolys, kMaxCorners,
                                         &mesh.query(), &mesh.filter());
  glm::vec3 at = vec(s.corridor.getPos());
  float length = 0.0f;
  for (int i = 0; i < s.cornerCount; ++i) {
    glm::vec3 corner = vec(&s.corners[i * 3]);
    length += glm::distance(at, corner);
    at = corner;
  }
  if (s.cornerCount == 0 || !(s.cornerFlags[s.cornerCount - 1] & DT_STRAIGHTPATH_END))
    length += glm::distance(at, vec(s.corridor.getTarget()));
  return length;
}

void NavAgent::advance(NavService& service, float dt) {
  // Placement comes first, so even a step of zero time picks up a moved object or a new mesh. The
  // dt test also guards the division by dt below.
  if (!place(service) || dt <= 0.0f) return;
  if (stopped_ || !hasPath_) {
    velocity_ = glm::vec3(0.0f);
    return;
  }
  State& s = *state_;
  DetourMesh& mesh = *service.mesh();
  remaining_ = measureRemaining(service);
  const glm::vec3 from = vec(s.corridor.getPos());
  const float toStop = std::max(0.0f, remaining_ - std::max(0.0f, stoppingDistance));

  // Head for the next corner at the speed from which the agent can still brake in time.
  glm::vec3 desired(0.0f);
  if (toStop > 0.0f) {
    glm::vec3 next = s.cornerCount > 0 ? vec(s.corners) : vec(s.corridor.getTarget());
    glm::vec3 dir = next - from;
    dir.y = 0.0f;
    const float len = glm::length(dir);
    if (len > 1e-6f) {
      float v = std::max(0.0f, speed);
      // From v^2 = 2 * a * d: with acceleration 8 and 0.25 m left, the limit is sqrt(4) = 2 m/s.
      if (acceleration > 0.0f) v = std::min(v, std::sqrt(2.0f * acceleration * toStop));
      desired = dir / len * v;
    }
  }
  glm::vec3 change = desired - glm::vec3(velocity_.x, 0.0f, velocity_.z);
  const float maxChange = acceleration > 0.0f ? acceleration * dt : 1e30f;
  // Limits the change of velocity as a vector, so turning costs acceleration too: 8 m/s^2 over
  // 0.02 s allows 0.16 m/s. The length exceeds a limit that is not negative, so the division is
  // never by zero.
  if (glm::length(change) > maxChange) change *= maxChange / glm::length(change);
  glm::vec3 planned = glm::vec3(velocity_.x, 0.0f, velocity_.z) + change;
  glm::vec3 stepBy = planned * dt;
  // Never past the stopping point: the last step lands on it.
  if (glm::length(stepBy) > toStop) stepBy *= toStop / glm::length(stepBy);

  glm::vec3 to = from + stepBy;
  // The corridor keeps the move on the mesh, so the agent may end short of `to`. The velocity is
  // therefore taken from the distance really covered, and the next step accelerates from that.
  s.corridor.movePosition(&to.x, &mesh.query(), &mesh.filter());
  glm::vec3 at = vec(s.corridor.getPos());
  at.y = mesh.height(s.corridor.getFirstPoly(), at);
  velocity_ = (at - from) / dt;
  remaining_ = measureRemaining(service);
  writePosition(at);
  turn(dt);
}

void NavAgent::writePosition(const glm::vec3& onMesh) {
  transform().position(onMesh + glm::vec3(0.0f, baseOffset, 0.0f));
  // Read back rather than copied from the argument, so that any rounding in the transform is not
  // taken for a move by other code.
  state_->written = transform().position();
}

void NavAgent::turn(float dt) {
  const glm::vec2 heading(velocity_.x, velocity_.z);
  if (angularSpeed <= 0.0f || glm::length(heading) < 0.05f) return;
  const glm::vec3 forward = transform().forward();
  const float current = glm::degrees(std::atan2(forward.x, forward.z));
  const float wanted = glm::degrees(std::atan2(heading.x, heading.y));
  // Takes the short way round: from 170 to -170 degrees the difference is -340, which becomes 20.
  // At 120 degrees per second and 0.02 s, the step is then clamped to 2.4.
  const float delta = std::remainder(wanted - current, 360.0f);
  const float by = std::clamp(delta, -angularSpeed * dt, angularSpeed * dt);
  // About the world's vertical axis, so any lean of the object stays.
  transform().rotation(glm::angleAxis(glm::radians(by), glm::vec3(0.0f, 1.0f, 0.0f)) *
                       transform().rotation());
}

void NavAgent::onDisable() { velocity_ = glm::vec3(0.0f); }

namespace {

// The initialiser runs during static initialisation, so the registration needs no explicit call;
// `registered` exists only to trigger it.
const bool registered = [] {
  reflect::Class<NavAgent>("NavAgent")
      .module("engine")
      .base<Behaviour>()
      .field("speed", &NavAgent::speed)
      .field("acceleration", &NavAgent::acceleration)
      .field("angularSpeed", &NavAgent::angularSpeed)
      .field("stoppingDistance", &NavAgent::stoppingDistance)
      .field("radius", &NavAgent::radius)
      .field("height", &NavAgent::height)
      .field("baseOffset", &NavAgent::baseOffset)
      .property("isStopped", &NavAgent::isStopped, &NavAgent::isStopped)
      .property("destination", &NavAgent::destination)
      .property("remainingDistance", &NavAgent::remainingDistance)
      .property("velocity", &NavAgent::velocity)
      .property("hasPath", &NavAgent::hasPath)
      .property("isOnNavMesh", &NavAgent::isOnNavMesh)
      .method("SetDestination", &NavAgent::SetDestination)
      .method("Stop", &NavAgent::Stop)
      .method("Resume", &NavAgent::Resume)
      .method("Warp", &NavAgent::Warp);
  return true;
}();

}  // namespace
}  // namespace engine::nav
