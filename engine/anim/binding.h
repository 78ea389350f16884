// A binding key resolved against a live object: where a curve's values are read and written.
#pragma once

#include <string>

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

 private:
  void writeOther(const Sample& value);  // the active flag and members

  Handle<SceneObject> object_;
  Transform* transform_ = nullptr;  // object_'s, used while object_ exists
  Handle<Component> component_;
  const reflect::Member* member_ = nullptr;
  Property property_ = Property::Position;
  ValueKind kind_ = ValueKind::Vector3;
  bool broken_ = false;
};

// Inline: animators write their curves this way every frame.
inline void BoundTarget::write(const Sample& v) {
  if (!object_) return;
  switch (property_) {
    case Property::Position:
      transform_->localPosition({v[0], v[1], v[2]});
      return;
    case Property::Rotation:
      transform_->localEulerAngles({v[0], v[1], v[2]});
      return;
    case Property::Scale:
      transform_->localScale({v[0], v[1], v[2]});
      return;
    default:
      writeOther(v);
  }
}

// Blends two values of one kind: linearly, or for stepping kinds the nearer one (b from t = 0.5).
Sample mix(const Sample& a, const Sample& b, float t, ValueKind kind, Property property);

}  // namespace engine::anim
