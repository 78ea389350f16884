// The transform of a scene object: its place in the hierarchy and its local and world pose.
//
// Units are metres and, for Euler angles, degrees. Directions: forward is local +Z, right +X and
// up +Y (a left-handed frame, as the scene data is authored). Euler angles apply Z, then X, then
// Y (yaw last, outermost). World values are computed from the parent chain when asked.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace engine {

class Transform;

// Hears when the world pose of the transform it watches may have changed: that transform's or an
// ancestor's local position, rotation or scale was set, or its parent changed (a set to the same
// value counts too). The call comes at once, from inside the setter, so a watcher only takes note
// (the physics marks a collider for its next sync) and never changes transforms. A watcher watches
// one transform at a time; it stops when it is destroyed, when it calls stopWatching(), or when
// the transform is destroyed. Systems use it to spend nothing per frame on what stands still.
class MoveWatcher {
 public:
  MoveWatcher() = default;
  MoveWatcher(const MoveWatcher&) = delete;
  MoveWatcher& operator=(const MoveWatcher&) = delete;

  virtual void moved() = 0;
  // The transform watched, or nullptr.
  Transform* watching() const { return watching_; }
  void stopWatching();

 protected:
  ~MoveWatcher() { stopWatching(); }

 private:
  friend class Transform;
  Transform* watching_ = nullptr;
};

class Transform final : public Component {
 public:
  ~Transform() override;

  glm::vec3 localPosition() const { return position_; }
  void localPosition(const glm::vec3& p) {
    position_ = p;
    touched();
  }
  glm::quat localRotation() const { return rotation_; }
  void localRotation(const glm::quat& r) {
    rotation_ = glm::normalize(r);
    touched();
  }
  glm::vec3 localScale() const { return scale_; }
  void localScale(const glm::vec3& s) {
    scale_ = s;
    touched();
  }
  glm::vec3 localEulerAngles() const;
  void localEulerAngles(const glm::vec3& degrees);
  // Sets what fromEuler() made of some angles, as localEulerAngles(angles) would, for a caller
  // that converts many rotations at once. Already of unit length, it is not normalised again.
  void localRotationFromEuler(const glm::quat& converted) {
    rotation_ = converted;
    touched();
  }

  glm::vec3 position() const;
  void position(const glm::vec3& world);
  glm::quat rotation() const;
  void rotation(const glm::quat& world);
  glm::vec3 eulerAngles() const;
  void eulerAngles(const glm::vec3& degrees);
  glm::vec3 lossyScale() const;

  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

  glm::mat4 localToWorld() const;
  glm::mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
  glm::vec3 transformPoint(const glm::vec3& local) const;
  glm::vec3 inverseTransformPoint(const glm::vec3& world) const;

  // Turns so that forward points at `target`.
  void lookAt(const glm::vec3& target, const glm::vec3& worldUp = {0, 1, 0});
  void translate(const glm::vec3& delta) { position(position() + delta); }

  Transform* parent() const { return parent_; }
  // Re-parents (nullptr: a root of its scene), keeping the world pose unless told otherwise.
  // A transform cannot become a child of itself or of one of its descendants (ignored).
  void setParent(Transform* parent, bool keepWorld = true);
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* child(int index) const;
  // A descendant by relative path of names ("Body/Head"), or nullptr.
  Transform* find(const std::string& path) const;
  bool isChildOf(const Transform& ancestor) const;
  Transform& root();

  // A number that changes whenever what a path below this transform leads to may have changed:
  // an object joined or left the subtree (created or re-parented into it, re-parented out of it,
  // destroyed), or an object of the subtree, this one included, was renamed or gained or lost a
  // component. Whoever resolves paths or components below an object once and keeps the result
  // keeps this number with it, and resolves again when it differs.
  std::uint64_t subtreeVersion() const { return subtreeVersion_; }

  // Makes `watcher` hear of this transform's moves (see MoveWatcher), after it stops watching any
  // other transform.
  void watch(MoveWatcher& watcher);

 private:
  friend class SceneObject;
  friend class Scene;
  friend class MoveWatcher;
  // The bare hierarchy edit: joins `parent`'s children (nullptr: none), as the last one, after
  // leaving its old parent. No pose change and no lifecycle calls; setParent builds on it.
  void link(Transform* parent);
  // A local pose changed: tells the watchers of this subtree, if it has any.
  void touched() {
    if (watchedBelow_) tellMoved();
  }
  void tellMoved();
  // Adds `count` to the watcher counts of this transform and its ancestors.
  void countWatchers(int count);
  // Moves the subtree version of this transform and of its ancestors on (for
  // SceneObject::hierarchyEdited, which every change of shape goes through).
  void subtreeChanged() {
    for (Transform* t = this; t; t = t->parent_) ++t->subtreeVersion_;
  }

  // What a frame reads and writes of a transform comes first, together.
  glm::vec3 position_{0};
  glm::quat rotation_{1, 0, 0, 0};
  glm::vec3 scale_{1};
  Transform* parent_ = nullptr;
  // Watchers of this transform and of all its descendants: a subtree without any costs a setter
  // one test.
  int watchedBelow_ = 0;
  std::uint64_t subtreeVersion_ = 0;
  std::vector<Transform*> children_;
  std::vector<MoveWatcher*> watchers_;
};

// The rotation whose forward is `forward` and whose up is as close to `up` as it can be.
glm::quat lookRotation(const glm::vec3& forward, const glm::vec3& up = {0, 1, 0});
glm::vec3 toEuler(const glm::quat& rotation);

// The rotation of Euler angles in degrees: yaw * pitch * roll (qy * qx * qz), of unit length to
// within rounding.
glm::quat fromEuler(const glm::vec3& degrees);
// The same for `count` angles at once, into `out`, four side by side: for a caller that converts
// many rotations each frame (the animation service). Each result is the same to the bit as
// fromEuler(degrees[i]), which works out one of a group of four.
void fromEuler(const glm::vec3* degrees, glm::quat* out, std::size_t count);

inline void Transform::localEulerAngles(const glm::vec3& degrees) {
  localRotationFromEuler(fromEuler(degrees));
}

}  // namespace engine
