// A binding key resolved against a live object: where a curve's values are read and written.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/clip.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace engine {
class SceneObject;
}  // namespace engine

namespace engine::anim {

class BoundTarget {
 public:
  BoundTarget() = default;
  // Resolves `key` under `root`; an unresolved target reads as invalid and `problem` says why.
  static BoundTarget bind(SceneObject& root, const BindingKey& key, std::string* problem);

  // False when never resolved, or its object or component has since been destroyed.
  bool valid() const;
  // The target's present value.
  bool read(Sample& out) const;
  // Writes a value; a failing member write is logged once and the target then left alone.
  void write(const Sample& value);
  // Takes over from the same target resolved earlier that it refused a write (and stays quiet).
  void keepBroken(const BoundTarget& before);

  Property property() const { return property_; }
  ValueKind kind() const { return kind_; }
  // The transform whose position, rotation or scale this target is; nullptr for other
  // properties and for a target that is not there (or no longer).
  Transform* transform() const {
    const bool pose = property_ == Property::Position || property_ == Property::Rotation ||
                      property_ == Property::Scale;
    return pose && object_ ? transform_ : nullptr;
  }
  // Writes a position, rotation or scale.
  static void write(Transform& transform, Property property, const Sample& value);

 private:
  void writeOther(const Sample& value);  // the active flag and members (when there)

  Handle<SceneObject> object_;
  Transform* transform_ = nullptr;  // object_'s, used while object_ exists
  Handle<Component> component_;
  const reflect::Member* member_ = nullptr;
  Property property_ = Property::Position;
  ValueKind kind_ = ValueKind::Vector3;
  bool broken_ = false;
};

// Inline: animation writes its curves this way every frame.
inline void BoundTarget::write(Transform& transform, Property property, const Sample& v) {
  switch (property) {
    case Property::Position:
      transform.localPosition({v[0], v[1], v[2]});
      return;
    case Property::Rotation:
      transform.localEulerAngles({v[0], v[1], v[2]});
      return;
    case Property::Scale:
      transform.localScale({v[0], v[1], v[2]});
      return;
    default:
      return;
  }
}

inline void BoundTarget::write(const Sample& v) {
  if (Transform* t = transform())
    write(*t, property_, v);
  else
    writeOther(v);
}

// Writes to positions, rotations and scales that are gathered and then made together, in the
// order they were added. The animation service gathers its animators' pose writes of a frame
// this way and makes them after the last animator: each rig is sampled after the other and the
// rotations are then converted together (see fromEuler), four side by side. The transforms must
// outlive the batch's next flush(), which holds within one step of the service (objects are freed
// at the end of the frame).
class PoseBatch {
 public:
  void add(Transform& transform, Property property, const Sample& value) {
    writes_.push_back({&transform, property, value});
  }
  // Makes the writes added so far and forgets them.
  void flush();

 private:
  struct Write {
    Transform* transform;
    Property property;
    Sample value;
  };
  std::vector<Write> writes_;
  // Scratch for flush(): the Euler angles of the rotations, and what they convert to.
  std::vector<glm::vec3> angles_;
  std::vector<glm::quat> turns_;
};

// Blends two values of one kind: linearly, or for stepping kinds the nearer one (b from t = 0.5).
Sample mix(const Sample& a, const Sample& b, float t, ValueKind kind, Property property);

}  // namespace engine::anim
