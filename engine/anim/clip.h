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

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/reflect.h"

namespace engine::anim {

enum class Property { Position, Rotation, Scale, Active, Field };
enum class ValueKind { Float, Int, Bool, Vector2, Vector3, Vector4, Color };

int componentCount(ValueKind kind);
bool steps(ValueKind kind);  // no interpolation: ints and bools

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

  Sample sample(double time) const;
};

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
