/*
 * Reads a clip from JSON into a Clip that its users share and cannot change, checking it fully on
 * the way. readClip() settles a curve's target first, because the target's kind decides how
 * readValue() parses the keys; for member curves resolveField() looks that kind up in the
 * reflection registry. Keys and events both push the latest time forward, and that time becomes
 * the length when none is given. Problems go to Reader::fail with the place in the document, and
 * the code counts on that call not returning: the lines after it use what was just checked.
 */
#include "engine/anim/clip.h"

#include <algorithm>
#include <glm/glm.hpp>

#include "engine/anim/definition_reader.h"
#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/reflect/reflect.h"

namespace engine::anim {

// Float, Int and Bool fall to the default and fill one slot. readValue() takes the result as the
// list length to expect.
int componentCount(ValueKind kind) {
  switch (kind) {
    case ValueKind::Vector2:
      return 2;
    case ValueKind::Vector3:
      return 3;
    case ValueKind::Vector4:
    case ValueKind::Color:
      return 4;
    default:
      return 1;
  }
}

// Names the target for messages: an empty path with a rotation gives "(self) rotation".
std::string BindingKey::describe() const {
  std::string where = path.empty() ? std::string("(self)") : path;
  switch (property) {
    case Property::Position:
      return where + " position";
    case Property::Rotation:
      return where + " rotation";
    case Property::Scale:
      return where + " scale";
    case Property::Active:
      return where + " active";
    case Property::Field:
      return where + " " + component + "." + member;
  }
  return where;
}

namespace {

// The value kind of a registered member, or false when clips cannot key it.
bool kindOf(const reflect::Type* t, ValueKind& kind) {
  // Types are compared by address, so a member must be of exactly one of these types; an enum or a
  // wider integer is turned down. A double is keyed as Float, since samples hold floats.
  if (!t) return false;
  if (t == &reflect::typeOf<float>() || t == &reflect::typeOf<double>())
    kind = ValueKind::Float;
  else if (t == &reflect::typeOf<int>())
    kind = ValueKind::Int;
  else if (t == &reflect::typeOf<bool>())
    kind = ValueKind::Bool;
  else if (t == &reflect::typeOf<glm::vec2>())
    kind = ValueKind::Vector2;
  else if (t == &reflect::typeOf<glm::vec3>())
    kind = ValueKind::Vector3;
  else if (t == &reflect::typeOf<glm::vec4>())
    kind = ValueKind::Vector4;
  else if (t == &reflect::typeOf<Color>())
    kind = ValueKind::Color;
  else
    return false;
  return true;
}

// Fills in the component, member and kind of `key`. Checking the names against the registry at
// load time reports a misspelt one with its place in the document, before an object is bound.
void resolveField(const Reader& r, const Reader::Json& j, const std::string& place,
                  BindingKey& key) {
  key.component = r.text(j, "component", place);
  key.member = r.text(j, "field", place);
  const reflect::Type* type = reflect::Registry::instance().findByName(key.component);
  // The registry also finds types that are not components, and those must be refused: bind() looks
  // for the type among an object's components.
  if (!type || !type->derivesFrom(reflect::typeOf<Component>())) {
    std::vector<std::string> names;
    for (const reflect::Type* t : reflect::Registry::instance().types())
      if (t->derivesFrom(reflect::typeOf<Component>())) names.push_back(t->name());
    r.fail(Reader::at(place, "component"), "no component type named \"" + key.component + "\"" +
                                               Reader::suggestion(key.component, names));
  }
  const reflect::Member* found = nullptr;
  std::vector<std::string> names;
  for (const reflect::Member* m : type->instanceMembers()) {
    // The same test as in BoundTarget::bind(), so a member refused there for being a method or
    // read-only is refused here too.
    if (!(m->isField() || m->isProperty()) || !m->canWrite()) continue;
    names.push_back(m->name());
    if (!found && m->name() == key.member) found = m;
  }
  if (!found)
    r.fail(Reader::at(place, "field"), key.component + " has no writable field \"" + key.member +
                                           "\"" + Reader::suggestion(key.member, names));
  // Sets the kind that readValue() parses by and that box() later builds the member's value from.
  if (!kindOf(found->valueType(), key.kind))
    r.fail(Reader::at(place, "field"),
           key.component + "." + key.member + " is of type " + found->valueType()->name() +
               ", which clips cannot key (numbers, bools, vectors and colours)");
}

// Needs the property and kind of `key` to be settled. Slots beyond the kind's own count stay 0,
// and true and false become 1 and 0, on either side of the 0.5 threshold used when writing.
Sample readValue(const Reader& r, const Reader::Json& v, const std::string& place,
                 const BindingKey& key) {
  Sample out{};
  const bool isBool = key.property == Property::Active || key.kind == ValueKind::Bool;
  if (isBool) {
    if (!v.is_boolean()) r.fail(place, "expected true or false");
    out[0] = v.get<bool>() ? 1.0f : 0.0f;
    return out;
  }
  const int n = componentCount(key.kind);
  if (n == 1) {
    if (!v.is_number()) r.fail(place, "expected a number");
    out[0] = v.get<float>();
    // Compares the number with itself cut to an integer, so the spelling does not matter: 2.0
    // equals 2 and passes, 2.5 against 2 fails.
    if (key.kind == ValueKind::Int && v.get<double>() != static_cast<double>(v.get<long long>()))
      r.fail(place, "expected a whole number for an int field");
    return out;
  }
  // Colours may leave out alpha, which is then opaque.
  const bool colour = key.kind == ValueKind::Color;
  if (!v.is_array() || !(v.size() == static_cast<std::size_t>(n) || (colour && v.size() == 3)))
    r.fail(place, "expected a list of " + std::to_string(n) + " numbers" +
                      (colour ? " (or 3, alpha 1)" : ""));
  // Set before the loop so that a fourth number overwrites it: [1, 0, 0] keeps alpha 1, while [1,
  // 0, 0, 0.5] ends with 0.5.
  if (colour) out[3] = 1;
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (!v[i].is_number()) r.fail(Reader::at(place, i), "expected a number");
    out[i] = v[i].get<float>();
  }
  return out;
}

}  // namespace

// The JSON type picks the type of the argument, and an explicit null gives an empty value.
reflect::Value readArgument(const Reader& r, const Reader::Json& a, const std::string& place) {
  if (a.is_null()) return {};
  if (a.is_string()) return reflect::Value::of(a.get<std::string>());
  if (a.is_boolean()) return reflect::Value::of(a.get<bool>());
  // Has to come before is_number(), which is true for integers as well. This way 3 arrives as an
  // int and 3.0 as a float.
  if (a.is_number_integer()) return reflect::Value::of(a.get<int>());
  if (a.is_number()) return reflect::Value::of(a.get<float>());
  r.fail(place, "an argument is a text, a number or true or false");
}

// Curves are required, though the list may be empty; events and length are optional. The length
// comes last because its default depends on the times read before it.
std::shared_ptr<const Clip> readClip(const Reader& r, const Reader::Json& j,
                                     const std::string& place, const std::string& name) {
  r.object(j, place);
  // "kind" is let through here although nothing below reads it.
  r.onlyKnown(j, place, {"kind", "length", "loop", "curves", "events"});
  auto clip = std::make_shared<Clip>();
  clip->name = name;
  clip->loop = r.flag(j, "loop", place, false);
  const std::string curvesAt = Reader::at(place, "curves");
  const auto& curves = r.array(r.required(j, "curves", place), curvesAt);
  // The latest time of a key or event so far. It starts at 0, so a clip with neither gets length 0
  // by default.
  double lastKey = 0;
  for (std::size_t i = 0; i < curves.size(); ++i) {
    const std::string cAt = Reader::at(curvesAt, i);
    const auto& c = r.object(curves[i], cAt);
    r.onlyKnown(c, cAt, {"path", "property", "component", "field", "keys"});
    Curve curve;
    // Without a path the curve drives the object that the clip is bound to.
    curve.target.path = r.text(c, "path", cAt, std::string());
    const std::string property = r.text(c, "property", cAt);
    // Serves just the suggestion in the error message; a property added to the chain below belongs
    // in this list too.
    static const std::vector<std::string> properties{"position", "rotation", "scale", "active",
                                                     "field"};
    if (property == "position")
      curve.target.property = Property::Position;
    else if (property == "rotation")
      curve.target.property = Property::Rotation;
    else if (property == "scale")
      curve.target.property = Property::Scale;
    else if (property == "active")
      curve.target.property = Property::Active;
    else if (property == "field")
      curve.target.property = Property::Field;
    else
      r.fail(Reader::at(cAt, "property"),
             "unknown property \"" + property + "\"" + Reader::suggestion(property, properties));
    if (curve.target.property == Property::Field) {
      resolveField(r, c, cAt, curve.target);
    } else {
      // Refused instead of ignored, since a stray "component" most likely means that the property
      // is wrong.
      if (r.member(c, "component") || r.member(c, "field"))
        r.fail(cAt, "\"component\" and \"field\" belong to curves whose property is \"field\"");
      curve.target.kind =
          curve.target.property == Property::Active ? ValueKind::Bool : ValueKind::Vector3;
    }
    const std::string kAt = Reader::at(cAt, "keys");
    const auto& keys = r.array(r.required(c, "keys", cAt), kAt);
    if (keys.empty()) r.fail(kAt, "a curve needs at least one key");
    for (std::size_t k = 0; k < keys.size(); ++k) {
      const std::string keyAt = Reader::at(kAt, k);
      const auto& key = r.object(keys[k], keyAt);
      r.onlyKnown(key, keyAt, {"time", "value"});
      Key parsed;
      parsed.time = r.number(key, "time", keyAt);
      if (parsed.time < 0) r.fail(Reader::at(keyAt, "time"), "key times start at 0");
      // Equal times pass: 0, 1, 1 is accepted and 1, 0.5 is not. Code that samples between two
      // keys must therefore cope with a span of zero seconds.
      if (!curve.keys.empty() && parsed.time < curve.keys.back().time)
        r.fail(Reader::at(keyAt, "time"), "keys must be in ascending time");
      parsed.value =
          readValue(r, r.required(key, "value", keyAt), Reader::at(keyAt, "value"), curve.target);
      curve.keys.push_back(parsed);
      lastKey = std::max(lastKey, parsed.time);
    }
    // Two curves for one target would overwrite each other. The check runs before the new curve is
    // added, so it is not compared with itself.
    for (auto& other : clip->curves)
      if (other.target == curve.target)
        r.fail(cAt, "a second curve for " + curve.target.describe());
    clip->curves.push_back(std::move(curve));
  }
  if (const auto* events = r.member(j, "events")) {
    const std::string esAt = Reader::at(place, "events");
    r.array(*events, esAt);
    for (std::size_t i = 0; i < events->size(); ++i) {
      const std::string eAt = Reader::at(esAt, i);
      const auto& e = r.object((*events)[i], eAt);
      r.onlyKnown(e, eAt, {"time", "operation", "argument"});
      ClipEvent event;
      event.time = r.number(e, "time", eAt);
      if (event.time < 0) r.fail(Reader::at(eAt, "time"), "times start at 0");
      // Events may share a time and then keep the order of the document.
      if (!clip->events.empty() && event.time < clip->events.back().time)
        r.fail(Reader::at(eAt, "time"), "events must be in ascending time");
      event.operation = r.text(e, "operation", eAt);
      if (event.operation.empty())
        r.fail(Reader::at(eAt, "operation"), "an event needs an operation");
      if (const auto* a = r.member(e, "argument"))
        event.argument = readArgument(r, *a, Reader::at(eAt, "argument"));
      lastKey = std::max(lastKey, event.time);
      clip->events.push_back(std::move(event));
    }
  }
  // With keys up to 1.5 and an event at 2 the default is 2. A given length may be shorter than the
  // last key, but not shorter than the last event.
  clip->length = r.number(j, "length", place, lastKey);
  if (clip->length < 0)
    r.fail(Reader::at(place, "length"), "a clip cannot be shorter than 0 seconds");
  // Ascending order makes back() the latest event, so one comparison covers them all. An event
  // exactly at the end is accepted.
  if (!clip->events.empty() && clip->events.back().time > clip->length)
    r.fail(Reader::at(place, "events"), "an event after the clip's end would never be called");
  return clip;
}

}  // namespace engine::anim
