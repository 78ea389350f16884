/*
 * Ties a clip's binding keys to live objects and carries values across in a common form of four
 * floats. bind() resolves a key to an object and, for a member, to a component and its reflected
 * member; read() and write() then use unbox() and box() to turn the member's type into floats and
 * back. Through valid(), the handles and `broken_` decide whether a target may still be used.
 * PoseBatch takes positions, rotations and scales past the targets, straight to the transforms,
 * and mix() blends two values of one kind.
 */
#include "engine/anim/binding.h"

#include <cmath>
#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace engine::anim {

namespace {

reflect::Value box(const Sample& s, ValueKind kind) {
  switch (kind) {
    case ValueKind::Float:
      return reflect::Value::of(s[0]);
    case ValueKind::Int:
      // Rounds to the nearest whole number, halves away from zero, instead of cutting off: 2.6 is
      // written as 3 and -2.5 as -3.
      return reflect::Value::of(static_cast<int>(std::lround(s[0])));
    case ValueKind::Bool:
      return reflect::Value::of(s[0] >= 0.5f);
    case ValueKind::Vector2:
      return reflect::Value::copyOf(glm::vec2(s[0], s[1]));
    case ValueKind::Vector3:
      return reflect::Value::copyOf(glm::vec3(s[0], s[1], s[2]));
    case ValueKind::Vector4:
      return reflect::Value::copyOf(glm::vec4(s[0], s[1], s[2], s[3]));
    case ValueKind::Color:
      return reflect::Value::copyOf(Color(s[0], s[1], s[2], s[3]));
  }
  return {};
}

// Fails when the value does not hold the type that `kind` asks for. `out` is zeroed first, so
// slots the kind does not use are 0 and a failed call leaves no old numbers behind.
bool unbox(const reflect::Value& v, ValueKind kind, Sample& out) {
  out = Sample{};
  switch (kind) {
    case ValueKind::Float:
    case ValueKind::Int: {
      auto d = v.toDouble();
      if (!d) return false;
      out[0] = static_cast<float>(*d);
      return true;
    }
    case ValueKind::Bool: {
      auto b = v.toBool();
      if (!b) return false;
      out[0] = *b ? 1.0f : 0.0f;
      return true;
    }
    case ValueKind::Vector2:
      if (auto* p = v.as<glm::vec2>()) {
        out = {p->x, p->y, 0, 0};
        return true;
      }
      return false;
    case ValueKind::Vector3:
      if (auto* p = v.as<glm::vec3>()) {
        out = {p->x, p->y, p->z, 0};
        return true;
      }
      return false;
    case ValueKind::Vector4:
      if (auto* p = v.as<glm::vec4>()) {
        out = {p->x, p->y, p->z, p->w};
        return true;
      }
      return false;
    case ValueKind::Color:
      if (auto* p = v.as<Color>()) {
        out = {p->r, p->g, p->b, p->a};
        return true;
      }
      return false;
  }
  return false;
}

}  // namespace

// Property and kind are set before the first return, so even an unresolved target reports what it
// was meant for. An empty path stands for `root` itself.
BoundTarget BoundTarget::bind(SceneObject& root, const BindingKey& key, std::string* problem) {
  BoundTarget t;
  t.property_ = key.property;
  t.kind_ = key.kind;
  SceneObject* object = &root;
  if (!key.path.empty()) {
    Transform* found = root.transform().find(key.path);
    if (!found) {
      if (problem) *problem = "no object \"" + key.path + "\" under " + root.path();
      return t;
    }
    object = &found->object();
  }
  t.object_ = object;
  t.transform_ = &object->transform();
  if (key.property != Property::Field) return t;
  const reflect::Type* type = reflect::Registry::instance().findByName(key.component);
  Component* component = type ? object->getComponent(*type) : nullptr;
  if (!component) {
    if (problem) *problem = object->path() + " has no component " + key.component;
    // valid() is false already, because `component_` is not set yet; clearing the object as well
    // leaves the failed target holding nothing.
    t.object_.reset();
    return t;
  }
  // The lookup goes by the found component's own type. Methods and read-only members of that name
  // are passed over, and the first writable one wins.
  for (const reflect::Member* m : component->type().instanceLookup(key.member))
    if ((m->isField() || m->isProperty()) && m->canWrite()) {
      t.member_ = m;
      break;
    }
  if (!t.member_) {
    if (problem) *problem = component->describe() + " has no writable " + key.member;
    t.object_.reset();
    return t;
  }
  t.component_ = component;
  return t;
}

bool BoundTarget::valid() const {
  if (broken_ || !object_) return false;
  return property_ != Property::Field || component_;
}

bool BoundTarget::read(Sample& out) const {
  if (!valid()) return false;
  const Transform& tr = *transform_;
  switch (property_) {
    case Property::Position: {
      glm::vec3 p = tr.localPosition();
      out = {p.x, p.y, p.z, 0};
      return true;
    }
    case Property::Rotation: {
      glm::vec3 e = tr.localEulerAngles();
      out = {e.x, e.y, e.z, 0};
      return true;
    }
    case Property::Scale: {
      glm::vec3 s = tr.localScale();
      out = {s.x, s.y, s.z, 0};
      return true;
    }
    case Property::Active:
      out = {object_->activeSelf() ? 1.0f : 0.0f, 0, 0, 0};
      return true;
    case Property::Field:
      // A member that throws while being read fails this one read. Unlike a failed write it does
      // not set `broken_`, so the target stays in use.
      try {
        return unbox(member_->read(reflect::Value::ref(component_.get())), kind_, out);
      } catch (const std::exception&) {
        return false;
      }
  }
  return false;
}

// write() sends a pose target here when its object is gone, and valid() then ends the call before
// the switch.
void BoundTarget::writeOther(const Sample& v) {
  if (!valid()) return;
  switch (property_) {
    case Property::Position:
    case Property::Rotation:
    case Property::Scale:
      return;  // see write()
    case Property::Active: {
      const bool on = v[0] >= 0.5f;
      // A curve may give the same value for many frames, so setActive() is called just when the
      // flag flips.
      if (object_->activeSelf() != on) object_->setActive(on);
      return;
    }
    case Property::Field:
      try {
        member_->write(reflect::Value::ref(component_.get()), box(v, kind_));
      } catch (const std::exception& e) {
        // Makes valid() false from now on, which stops further reads and writes and keeps the
        // error from being logged again each frame.
        broken_ = true;
        log::error("animation cannot write " + component_->describe() + "." + member_->name() +
                   ": " + e.what());
      }
      return;
  }
}

// A freshly bound target starts unbroken, so without this a rebind would retry the failing write
// and log it again. The flag carries over just for the same object, component and member; a
// replacement component gets a new try.
void BoundTarget::keepBroken(const BoundTarget& before) {
  if (before.broken_ && before.member_ == member_ && before.component_ == component_ &&
      before.object_ == object_)
    broken_ = true;
}

void PoseBatch::flush() {
  // The rotations' Euler angles are converted together first, four side by side; then every
  // write is made in its order.
  angles_.clear();
  for (const Write& w : writes_)
    if (w.property == Property::Rotation) angles_.push_back({w.value[0], w.value[1], w.value[2]});
  turns_.resize(angles_.size());
  fromEuler(angles_.data(), turns_.data(), angles_.size());
  // Both loops walk `writes_` in the same order, so the nth rotation finds its result at
  // turns_[n]. For position, rotation A, scale, rotation B, A takes slot 0 and B slot 1.
  std::size_t next = 0;
  for (const Write& w : writes_) {
    if (w.property == Property::Rotation)
      w.transform->localRotationFromEuler(turns_[next++]);
    else
      BoundTarget::write(*w.transform, w.property, w.value);
  }
  writes_.clear();
}

// The ends return `a` or `b` unchanged, so `t` outside 0 to 1 cannot overshoot. In between, the
// four slots blend separately: 10 and 20 at 0.25 give 12.5, while an active flag is still `a`
// there.
Sample mix(const Sample& a, const Sample& b, float t, ValueKind kind, Property property) {
  if (t <= 0) return a;
  if (t >= 1) return b;
  if (steps(kind) || property == Property::Active) return t >= 0.5f ? b : a;
  Sample out{};
  for (int i = 0; i < 4; ++i) out[i] = a[i] + (b[i] - a[i]) * t;
  return out;
}

}  // namespace engine::anim
