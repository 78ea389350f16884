// Animation clips: keyed values over time for an object and its descendants.
//
// A curve keys one thing: the local position, rotation (Euler degrees, Z then X then Y as the
// transform applies them) or scale of the animated object or of a descendant by path, its own
// active flag, or a registered field or property of one of its components (through the member
// model, e.g. a light's "intensity"). Numbers and vectors interpolate linearly between keys;
// bools, ints and active flags step (a key holds until the next one). Before the first key the
// first value holds, after the last key the last value. A clip may also carry events: operations
// called by name on the animated object (as a by-name message) when playback passes their time.
#pragma once

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/reflect.h"

namespace engine::anim {

enum class Property { Position, Rotation, Scale, Active, Field };
enum class ValueKind { Float, Int, Bool, Vector2, Vector3, Vector4, Color };

int componentCount(ValueKind kind);
// No interpolation: ints and bools.
inline bool steps(ValueKind kind) { return kind == ValueKind::Int || kind == ValueKind::Bool; }

// Up to four components; unused ones are zero.
using Sample = std::array<float, 4>;

// What a curve writes to: one place under the animated object.
struct BindingKey {
  std::string path;  // descendant by names ("Body/Head"); "" for the object itself
  Property property = Property::Position;
  std::string component;  // Field: the registered component type's name
  std::string member;     // Field: the field or property name
  ValueKind kind = ValueKind::Vector3;

  friend bool operator==(const BindingKey&, const BindingKey&) = default;
  std::string describe() const;
};

struct Key {
  double time = 0;
  Sample value{};
};

struct Curve {
  BindingKey target;
  std::vector<Key> keys;  // at least one, ascending time

  Sample sample(double time) const {
    std::size_t segment = 0;
    return sample(time, segment);
  }
  // The same, for a caller that samples one curve over and over: `segment` is the key where the
  // last sample fell (0 at first); it is tried first, then the keys are searched, and it is left
  // at the key where this sample falls.
  Sample sample(double time, std::size_t& segment) const;
};

// Inline: animators sample their curves this way every frame.
[[gnu::always_inline]] inline Sample Curve::sample(double time, std::size_t& segment) const {
  const std::size_t last = keys.size() - 1;
  if (last == 0 || time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // Between the first and the last key: a falls at or before `time`, b after it.
  if (segment >= last || !(keys[segment].time <= time && time < keys[segment + 1].time)) {
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](double t, const Key& k) { return t < k.time; });
    segment = static_cast<std::size_t>(next - keys.begin()) - 1;
    if (segment >= last) return keys.back().value;  // a time that is not a number
  }
  const Key& a = keys[segment];
  const Key& b = keys[segment + 1];
  if (steps(target.kind) || target.property == Property::Active) return a.value;
  const double span = b.time - a.time;
  const float f = span <= 0 ? 1.0f : static_cast<float>((time - a.time) / span);
  Sample out{};
  for (int i = 0; i < 4; ++i) out[i] = a.value[i] + (b.value[i] - a.value[i]) * f;
  return out;
}

// A call by name that an animator makes on its own object as its state's clip passes `time`.
struct ClipEvent {
  double time = 0;
  std::string operation;
  reflect::Value argument;  // missing, a text, a number or a bool
};

struct Clip {
  std::string name;
  double length = 0;  // seconds; the last key's (or event's) time unless given
  bool loop = false;  // the default for states and tracks that do not say
  std::vector<Curve> curves;
  std::vector<ClipEvent> events;  // ascending time
};

}  // namespace engine::anim
