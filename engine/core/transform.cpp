#include "engine/core/transform.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>
#include <type_traits>
#include <sstream>

#include "engine/core/scene_object.h"

namespace engine {

namespace {

float wrapDegrees(float d) {
  d = std::fmod(d, 360.0f);
  if (d < 0) d += 360.0f;
  // Keep exact zeros and avoid 360 from rounding.
  return d >= 360.0f ? 0.0f : d;
}

// Euler angles to rotations, one at a time or four side by side. Both ways do the same operations
// in the same order, written once (templates over a float and four floats), so that a rotation
// converted alone and one converted in a group are the same to the bit.

// Four floats side by side, and their bits: each operation on them is one instruction where the
// processor has them.
using Lanes = float __attribute__((vector_size(16)));
using Bits = std::int32_t __attribute__((vector_size(16)));

template <class V>
V splat(float v) {
  if constexpr (std::is_same_v<V, float>)
    return v;
  else
    return V{v, v, v, v};
}

// Each angle in degrees brought to within 45 degrees of a whole number of quarter turns, exactly
// (in degrees that needs no approximation of pi): `quarters` are the quarter turns and the
// result, in radians, the rest.
template <class V>
V reduced(V degrees, V& quarters) {
  // Adding 1.5 * 2^23 and taking it away again rounds a float below 2^22 to a whole number (the
  // build lets the compiler reorder no float arithmetic).
  const V round = splat<V>(12582912.0f);
  quarters = (degrees * splat<V>(1.0f / 90) + round) - round;
  // Exact while the quarter turns stay below 2^18 (see halfAngle).
  return (degrees - quarters * splat<V>(90.0f)) * splat<V>(0.017453292519943295f);
}

// Short polynomials for the sine and cosine of x radians within 45 degrees of 0.
template <class V>
void sinCosNear(V x, V& s, V& c) {
  const V z = x * x;
  s = x + x * z *
              (splat<V>(-1.6666654611e-1f) +
               z * (splat<V>(8.3321608736e-3f) + z * splat<V>(-1.9515295891e-4f)));
  c = splat<V>(1.0f) - splat<V>(0.5f) * z +
      z * z *
          (splat<V>(4.166664568298827e-2f) +
           z * (splat<V>(-1.388731625493765e-3f) + z * splat<V>(2.443315711809948e-5f)));
}

// The sine and cosine of an angle in degrees: about as accurate as the C library's float functions
// (an error near the last place), exact at whole quarter turns, and 0 and 1 for an angle of 0.
// After `quarters` quarter turns (modulo 4, negative ones too) the sine is s, c, -s, -c and the
// cosine c, -s, -c, s; a sign flips by its bit. An angle that is not a number turns by no quarter,
// and its sine and cosine stay not a number.
void sinCosDegrees(float degrees, float& sine, float& cosine) {
  if (degrees == 0 && !std::signbit(degrees)) {  // no turn needs no trigonometry
    sine = 0;
    cosine = 1;
    return;
  }
  float quarters;
  const float x = reduced(degrees, quarters);
  float s, c;
  sinCosNear(x, s, c);
  const int n = quarters == quarters ? static_cast<int>(quarters) : 0;
  sine = n & 1 ? c : s;
  cosine = n & 1 ? s : c;
  if (n & 2) sine = -sine;
  if ((n + 1) & 2) cosine = -cosine;
}

// The same for four angles. An axis that none of the four turns (all +0) needs no trigonometry.
void sinCosDegrees(Lanes degrees, Lanes& sine, Lanes& cosine) {
  const Bits bits = (Bits)degrees;
  if ((bits[0] | bits[1] | bits[2] | bits[3]) == 0) {
    sine = splat<Lanes>(0);
    cosine = splat<Lanes>(1);
    return;
  }
  Lanes quarters;
  const Lanes x = reduced(degrees, quarters);
  Lanes s, c;
  sinCosNear(x, s, c);
  quarters = (Lanes)((Bits)(quarters == quarters) & (Bits)quarters);
  const Bits n = __builtin_convertvector(quarters, Bits);
  const Bits odd = (n & 1) != 0;
  const Bits sign = Bits{} + std::numeric_limits<std::int32_t>::min();
  sine = (Lanes)(((odd & (Bits)c) | (~odd & (Bits)s)) ^ (((n & 2) != 0) & sign));
  cosine = (Lanes)(((odd & (Bits)s) | (~odd & (Bits)c)) ^ ((((n + 1) & 2) != 0) & sign));
}

// Half of an angle in degrees, for sinCosDegrees: a very large one first comes below a turn
// (std::remainder is exact), so that the reduction there stays exact.
float halfAngle(float degrees) {
  const float half = degrees * 0.5f;
  return std::fabs(half) < 1e7f ? half : std::remainder(half, 360.0f);
}

// Yaw * pitch * roll (qy * qx * qz) multiplied out, from the sines and cosines of the half-angles:
// a product of unit rotations, of unit length to within rounding, with no need to normalise.
template <class V>
void product(V sx, V cx, V sy, V cy, V sz, V cz, V& w, V& x, V& y, V& z) {
  w = cx * cy * cz + sx * sy * sz;
  x = sx * cy * cz + cx * sy * sz;
  y = cx * sy * cz - sx * cy * sz;
  z = cx * cy * sz - sx * sy * cz;
}

// Four rotations from their angles.
void fromEuler4(const glm::vec3* d, glm::quat* out) {
  const Lanes hx{halfAngle(d[0].x), halfAngle(d[1].x), halfAngle(d[2].x), halfAngle(d[3].x)};
  const Lanes hy{halfAngle(d[0].y), halfAngle(d[1].y), halfAngle(d[2].y), halfAngle(d[3].y)};
  const Lanes hz{halfAngle(d[0].z), halfAngle(d[1].z), halfAngle(d[2].z), halfAngle(d[3].z)};
  Lanes sx, cx, sy, cy, sz, cz;
  sinCosDegrees(hx, sx, cx);
  sinCosDegrees(hy, sy, cy);
  sinCosDegrees(hz, sz, cz);
  Lanes w, x, y, z;
  product(sx, cx, sy, cy, sz, cz, w, x, y, z);
  for (int i = 0; i < 4; ++i) out[i] = glm::quat(w[i], x[i], y[i], z[i]);
}

}  // namespace

glm::quat fromEuler(const glm::vec3& degrees) {
  float sx, cx, sy, cy, sz, cz;
  sinCosDegrees(halfAngle(degrees.x), sx, cx);
  sinCosDegrees(halfAngle(degrees.y), sy, cy);
  sinCosDegrees(halfAngle(degrees.z), sz, cz);
  float w, x, y, z;
  product(sx, cx, sy, cy, sz, cz, w, x, y, z);
  return glm::quat(w, x, y, z);
}

void fromEuler(const glm::vec3* degrees, glm::quat* out, std::size_t count) {
  std::size_t first = 0;
  for (; first + 4 <= count; first += 4) fromEuler4(degrees + first, out + first);
  for (; first < count; ++first) out[first] = fromEuler(degrees[first]);
}

glm::vec3 toEuler(const glm::quat& q) {
  const glm::vec3 f = q * glm::vec3(0, 0, 1);
  const glm::vec3 r = q * glm::vec3(1, 0, 0);
  const glm::vec3 u = q * glm::vec3(0, 1, 0);
  const float sinX = std::clamp(-f.y, -1.0f, 1.0f);
  const float x = std::asin(sinX);
  float y, z;
  if (std::fabs(sinX) < 0.9999f) {
    y = std::atan2(f.x, f.z);
    z = std::atan2(r.y, u.y);
  } else {
    // Looking straight up or down: roll and yaw share an axis; put it all in yaw.
    y = std::atan2(-r.z, r.x);
    z = 0;
  }
  return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}

glm::quat lookRotation(const glm::vec3& forward, const glm::vec3& up) {
  const float length = glm::length(forward);
  if (length < 1e-6f) return glm::quat(1, 0, 0, 0);
  const glm::vec3 z = forward / length;
  glm::vec3 x = glm::cross(up, z);
  if (glm::length(x) < 1e-6f) {
    // Forward is parallel to up: any perpendicular will do.
    x = glm::cross(std::fabs(z.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1), z);
  }
  x = glm::normalize(x);
  const glm::vec3 y = glm::cross(z, x);
  return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

Transform::~Transform() {
  // Scenes free their objects in any order, so neither parent nor children are touched here.
  for (MoveWatcher* w : watchers_) w->watching_ = nullptr;
}

void MoveWatcher::stopWatching() {
  Transform* t = watching_;
  if (!t) return;
  watching_ = nullptr;
  std::erase(t->watchers_, this);
  t->countWatchers(-1);
}

void Transform::watch(MoveWatcher& watcher) {
  if (watcher.watching_ == this) return;
  watcher.stopWatching();
  watchers_.push_back(&watcher);
  watcher.watching_ = this;
  countWatchers(1);
}

void Transform::countWatchers(int count) {
  for (Transform* t = this; t; t = t->parent_) t->watchedBelow_ += count;
}

void Transform::tellMoved() {
  for (MoveWatcher* w : watchers_) w->moved();
  for (Transform* c : children_)
    if (c->watchedBelow_) c->tellMoved();
}

glm::vec3 Transform::localEulerAngles() const { return toEuler(rotation_); }

glm::mat4 Transform::localToWorld() const {
  glm::mat4 local = glm::translate(glm::mat4(1), position_) * glm::mat4_cast(rotation_) *
                    glm::scale(glm::mat4(1), scale_);
  return parent_ ? parent_->localToWorld() * local : local;
}

glm::vec3 Transform::position() const {
  return parent_ ? glm::vec3(parent_->localToWorld() * glm::vec4(position_, 1)) : position_;
}

void Transform::position(const glm::vec3& world) {
  position_ = parent_ ? glm::vec3(parent_->worldToLocal() * glm::vec4(world, 1)) : world;
  touched();
}

glm::quat Transform::rotation() const {
  return parent_ ? glm::normalize(parent_->rotation() * rotation_) : rotation_;
}

void Transform::rotation(const glm::quat& world) {
  rotation_ =
      parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * world) : glm::normalize(world);
  touched();
}

glm::vec3 Transform::eulerAngles() const { return toEuler(rotation()); }
void Transform::eulerAngles(const glm::vec3& degrees) { rotation(fromEuler(degrees)); }

glm::vec3 Transform::lossyScale() const {
  return parent_ ? parent_->lossyScale() * scale_ : scale_;
}

glm::vec3 Transform::transformPoint(const glm::vec3& local) const {
  return glm::vec3(localToWorld() * glm::vec4(local, 1));
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(worldToLocal() * glm::vec4(world, 1));
}

void Transform::lookAt(const glm::vec3& target, const glm::vec3& worldUp) {
  rotation(lookRotation(target - position(), worldUp));
}

bool Transform::isChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

void Transform::setParent(Transform* parent, bool keepWorld) {
  if (parent == parent_) return;
  if (parent && parent->isChildOf(*this)) return;
  const glm::vec3 worldPosition = position();
  const glm::quat worldRotation = rotation();
  const glm::vec3 worldScale = lossyScale();
  const bool wasActive = object().activeInHierarchy();
  link(parent);
  if (keepWorld) {
    position(worldPosition);
    rotation(worldRotation);
    const glm::vec3 parentScale = parent_ ? parent_->lossyScale() : glm::vec3(1);
    scale_ = glm::vec3(parentScale.x != 0 ? worldScale.x / parentScale.x : 0,
                       parentScale.y != 0 ? worldScale.y / parentScale.y : 0,
                       parentScale.z != 0 ? worldScale.z / parentScale.z : 0);
    touched();
  }
  object().applyActive(wasActive);
}

void Transform::link(Transform* parent) {
  object().hierarchyEdited();  // for the subtrees it leaves
  if (parent_) {
    std::erase(parent_->children_, this);
    if (watchedBelow_) parent_->countWatchers(-watchedBelow_);
  }
  parent_ = parent;
  if (parent_) {
    parent_->children_.push_back(this);
    if (watchedBelow_) parent_->countWatchers(watchedBelow_);
    object().hierarchyEdited();  // and for those it joins
  }
  touched();
}

Transform* Transform::child(int index) const {
  return index >= 0 && index < childCount() ? children_[static_cast<std::size_t>(index)] : nullptr;
}

Transform* Transform::find(const std::string& path) const {
  const Transform* at = this;
  std::istringstream parts(path);
  std::string part;
  while (std::getline(parts, part, '/')) {
    if (part.empty()) continue;
    const Transform* next = nullptr;
    for (Transform* c : at->children_)
      if (c->object().name() == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    at = next;
  }
  return const_cast<Transform*>(at);
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

}  // namespace engine
