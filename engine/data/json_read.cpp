// Scene data read into member-model places.
#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <limits>
#include <optional>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/data/json_value.h"
#include "engine/data/wording.h"

namespace engine::data {

using reflect::Member;
using reflect::Type;
using reflect::TypeKind;
using reflect::Value;

namespace {

using wording::hint;
using wording::joined;
using wording::quote;

// Paths grow from the place where the read began: an empty `field` gives the bare name, so
// child("", "position") is "position" and child("lines[2]", "localized") is "lines[2].localized".
std::string child(const std::string& field, const std::string& name) {
  return field.empty() ? name : field + "." + name;
}

// The members that scene data can set, nearest declaration first.
std::vector<const Member*> dataMembers(const Type& type) {
  std::vector<const Member*> out;
  for (const Member* m : type.instanceMembers())
    if (m->isField() || m->isProperty()) out.push_back(m);
  return out;
}

// The fields of a value type in declaration order: the order of its array form. They are
// gathered without an allocation for the few that a value type has (vectors, colours,
// rotations): filling one from its array form is done for every position of a scene.
class ValueFields {
 public:
  // Properties and fields that cannot be written are left out, so size() is the exact length that
  // fillValue asks of an array form.
  explicit ValueFields(const Type& type) {
    type.eachInstanceMember([&](const Member& m) {
      if (!m.isField() || !m.canWrite()) return;
      // The first eight go into the fixed array and later ones spill over: the ninth field has
      // index 8 and lands in more_[0].
      if (count_ < few_.size())
        few_[count_] = &m;
      else
        more_.push_back(&m);
      ++count_;
    });
  }
  std::size_t size() const { return count_; }
  // There is no bounds check, so `i` must be below size().
  const Member* operator[](std::size_t i) const {
    return i < few_.size() ? few_[i] : more_[i - few_.size()];
  }
  std::vector<const Member*> list() const {
    std::vector<const Member*> out;
    for (std::size_t i = 0; i < count_; ++i) out.push_back((*this)[i]);
    return out;
  }

 private:
  std::array<const Member*, 8> few_{};
  std::vector<const Member*> more_;
  std::size_t count_ = 0;
};

// A member name declared both in a type and in its base appears once, at its first position, so
// that messages don't repeat it.
std::vector<std::string> names(const std::vector<const Member*>& members) {
  std::vector<std::string> out;
  for (const Member* m : members)
    if (std::find(out.begin(), out.end(), m->name()) == out.end()) out.push_back(m->name());
  return out;
}

// `collection` must have an element type or a type argument, since the fallback is dereferenced
// unchecked.
const Type& elementOf(const Type& collection) {
  if (collection.elementType()) return *collection.elementType();
  return *collection.firstTypeArgument();
}

// Completes sentences such as "expected ..., got ...", so each result is a noun phrase without a
// full stop.
std::string expected(const Type& type) {
  switch (type.kind()) {
    case TypeKind::Bool:
      return "true or false";
    case TypeKind::Int:
      return "a whole number";
    case TypeKind::Float:
    case TypeKind::Double:
      return "a number";
    case TypeKind::Text:
      return "a text";
    case TypeKind::Enum: {
      std::vector<std::string> values;
      for (auto& [name, value] : type.enumValues()) values.push_back(quote(name));
      return "one of " + joined(values, ", ");
    }
    case TypeKind::Any:
      return "a text, a number, true, false, a reference or null";
    case TypeKind::ValueType:
      // Color is told apart by the identity of its type, before the general wording, because it
      // alone also takes a text form and a shorter array.
      if (&type == &reflect::typeOf<Color>())
        return "a Color ([r, g, b], [r, g, b, a], \"#RRGGBB\" or \"#RRGGBBAA\")";
      return "a " + type.name() + " ([" + joined(names(ValueFields(type).list()), ", ") +
             "] or an object of those fields)";
    case TypeKind::Array:
    case TypeKind::List:
      return "an array";
    case TypeKind::Class:
      // Uses the same test as Reader::into, so the wording matches the route that the value takes
      // there.
      if (isReferenceType(type))
        return "a reference to a " + type.name() +
               " (an object path, {\"object\": PATH, \"component\": TYPE}, {\"id\": ID} or null)";
      return "an object of " + type.name() + " fields";
    default:
      return "a " + type.name();
  }
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "#RRGGBB" or "#RRGGBBAA" as 0–1 components; false when malformed.
bool parseHexColor(const std::string& text, float out[4]) {
  // The length test comes first: 7 or 9 characters leave whole pairs after the '#', which keeps
  // text[i + 1] in the loop inside the text.
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
  // Six digits never reach out[3], so alpha stays 1; with eight, the fourth pass overwrites it.
  out[3] = 1;
  // Each pass turns two digits into one component: "#FF8000" gives 255/255 = 1, 128/255 = about
  // 0.502, and 0.
  for (std::size_t i = 1, k = 0; i < text.size(); i += 2, ++k) {
    const int hi = hexDigit(text[i]), lo = hexDigit(text[i + 1]);
    // Components before the bad digit are already written by now, so a caller must not use `out`
    // after false.
    if (hi < 0 || lo < 0) return false;
    out[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return true;
}

// A read that counts what it reports, so that a composite value is written back only when every
// part of it was good.
class Reader {
 public:
  explicit Reader(ReadListener& listener) : listener_(listener) {}

  int problems() const { return problems_; }
  // Reader's own problems go through here, because valueType and standalone compare the count
  // before and after a fill to learn whether it went well.
  void fail(const std::string& field, const std::string& message) {
    ++problems_;
    listener_.problem(field, message);
  }

  // Sends a value to the method for its kind. Value types, collections and records come back here
  // for their parts, with a longer path in `field`, so nesting in the data becomes recursion.
  void into(const Slot& slot, const Json& json, const std::string& field) {
    const Type& type = slot.type();
    switch (type.kind()) {
      case TypeKind::ValueType:
        return valueType(slot, json, field);
      case TypeKind::Array:
      case TypeKind::List:
        return collection(slot, json, field);
      case TypeKind::Map:
        return fail(field, "a " + type.name() + " cannot be filled from scene data");
      case TypeKind::Class:
        return isReferenceType(type) ? reference(slot, json, field) : record(slot, json, field);
      case TypeKind::Any:
        return untyped(slot, json, field);
      default: {
        // No value means that primitive has already reported why; the place is then left as it
        // was.
        auto value = primitive(type, json, field);
        if (value) write(slot, *value, json, field);
      }
    }
  }

  // Walks the keys of the JSON, not the members of the type, so a member that the data does not
  // name is never touched. Records, components and the object form of value types share this.
  void fields(const Value& object, const Json& json, const std::string& field) {
    if (!json.is_object())
      return fail(field, "expected an object of fields, got " + describeJson(json));
    const Type& type = *object.type();
    for (auto& [key, value] : json.items()) {
      // The filter passes over methods, so a key that matches just a method's name counts as
      // unknown.
      const Member* member =
          type.firstInstance(key, [](const Member& m) { return m.isField() || m.isProperty(); });
      const std::string place = child(field, key);
      if (!member) {
        fail(place,
             type.name() + " has no field " + quote(key) + hint(key, names(dataMembers(type))));
        // Goes on with the next key, so that one pass reports the bad keys together.
        continue;
      }
      // This has to come before into(): collections and records are filled through what the
      // member's read gives, without a write to the member that could refuse.
      if (!member->canWrite() || member->isConstant()) {
        fail(place, member->toString() + " of " + type.name() + " is read-only");
        continue;
      }
      into(Slot{object, member, 0}, value, place);
    }
  }

  // A value that lives in no place: primitives, enums, value types and untyped values.
  std::optional<Value> standalone(const Type& type, const Json& json) {
    switch (type.kind()) {
      case TypeKind::ValueType: {
        // The box gets its own copy, so the object from create() is destroyed at once and no path
        // below has to free it.
        void* made = type.create();
        if (!made) {
          fail("", type.name() + " cannot be made");
          return std::nullopt;
        }
        Value box = Value::copied(type, made);
        type.destroy(made);
        // fillValue returns nothing; a higher count afterwards is the sign that some part was bad,
        // and then the half-filled box is dropped.
        const int before = problems_;
        fillValue(box, json, "");
        if (problems_ != before) return std::nullopt;
        return box;
      }
      case TypeKind::Any:
        // Asked before untypedValue, which would turn the object down with a message that says
        // nothing about references.
        if (looksLikeReference(json)) {
          fail("", "references are resolved only when a scene is built");
          return std::nullopt;
        }
        return untypedValue(json, "");
      case TypeKind::Bool:
      case TypeKind::Int:
      case TypeKind::Float:
      case TypeKind::Double:
      case TypeKind::Text:
      case TypeKind::Enum:
        return primitive(type, json, "");
      // Records, collections and references need an existing place to fill or resolve into, which
      // a lone value lacks.
      default:
        fail("", "a " + type.name() + " lives in place; it cannot be read on its own");
        return std::nullopt;
    }
  }

 private:
  // Turns what the member model throws into a reported problem, so that the read goes on with the
  // next place. A missing value gets its own wording, as the model's message would not say what
  // form is wanted.
  void write(const Slot& slot, const Value& value, const Json& json, const std::string& field) {
    try {
      slot.write(value);
    } catch (const std::exception& e) {
      if (value.missing())
        fail(field, "null is not allowed here: expected " + expected(slot.type()));
      else
        fail(field, std::string(e.what()) + " (got " + describeJson(json) + ")");
    }
  }

  std::optional<Value> primitive(const Type& type, const Json& json, const std::string& field) {
    // Reports and gives nullopt in one go, so a case below can refuse with a single return.
    auto wrong = [&]() -> std::optional<Value> {
      fail(field, "expected " + expected(type) + ", got " + describeJson(json));
      return std::nullopt;
    };
    switch (type.kind()) {
      case TypeKind::Bool:
        if (!json.is_boolean()) return wrong();
        return Value::of(json.get<bool>());
      case TypeKind::Int:
        // A float passes when it is whole: 2.0 equals its floor, 2.5 does not. Whether an int can
        // hold the number is left to inRange.
        if (!json.is_number() ||
            (json.is_number_float() && json.get<double>() != std::floor(json.get<double>())))
          return wrong();
        return inRange<int>(number(json, field), field);
      case TypeKind::Float:
        if (!json.is_number()) return wrong();
        return inRange<float>(number(json, field), field);
      case TypeKind::Double:
        if (!json.is_number()) return wrong();
        return number(json, field);
      case TypeKind::Text:
        if (json.is_null()) return Value();  // the field says whether a text may be missing
        if (!json.is_string()) return wrong();
        return Value::of(json.get<std::string>());
      case TypeKind::Enum: {
        // The number goes on as it is; this step does not compare it with the declared values. The
        // library counts 2.0 as a float, so unlike an int field an enum refuses it.
        if (json.is_number_integer()) return number(json, field);
        if (!json.is_string()) return wrong();
        const std::string name = json.get<std::string>();
        // The box carries the enum's type along with the number, not a bare integer.
        if (const long long* v = type.enumValue(name)) return Value::enumValue(type, *v);
        std::vector<std::string> candidates;
        for (auto& [n, v] : type.enumValues()) candidates.push_back(n);
        fail(field, type.name() + " has no value " + quote(name) + hint(name, candidates) +
                        " (expected " + expected(type) + ")");
        return std::nullopt;
      }
      default:
        return wrong();
    }
  }

  std::optional<Value> number(const Json& json, const std::string& field) {
    // The library stores large positive integers as unsigned. Without this test
    // 9223372036854775808, one above LLONG_MAX, would turn negative in the conversion to long long
    // below.
    if (json.is_number_unsigned() &&
        json.get<std::uint64_t>() > static_cast<std::uint64_t>(LLONG_MAX)) {
      fail(field, "the number " + json.dump() + " is out of range");
      return std::nullopt;
    }
    // This is true of unsigned integers too, which by now are known to fit.
    if (json.is_number_integer()) return Value::of(json.get<long long>());
    return Value::of(json.get<double>());
  }

  // A number that the field's type cannot hold is refused here, in the member model's words, so
  // that a value read on its own (a call's or a message's argument) is checked as a field is.
  template <class T>
  std::optional<Value> inRange(std::optional<Value> value, const std::string& field) {
    // An empty value was already reported by number(), so it passes through without a second
    // message.
    if (!value) return value;
    try {
      // The conversion is tried on a throwaway T just for its error; the value returned is the
      // original, not the narrowed probe.
      T probe{};
      reflect::TypeTraits<T>::write(probe, *value);
    } catch (const reflect::Error& e) {
      fail(field, e.what());
      return std::nullopt;
    }
    return value;
  }

  // Null gives a Value that is missing inside an optional that is set, while a failure gives an
  // empty optional. Callers must test the optional, not the Value.
  std::optional<Value> untypedValue(const Json& json, const std::string& field) {
    if (json.is_null()) return Value();
    if (json.is_boolean()) return Value::of(json.get<bool>());
    if (json.is_number()) return number(json, field);
    if (json.is_string()) return Value::of(json.get<std::string>());
    fail(field, "expected " + expected(reflect::typeOf<Value>()) + ", got " + describeJson(json));
    return std::nullopt;
  }

  void untyped(const Slot& slot, const Json& json, const std::string& field) {
    // The reference test comes first, since untypedValue refuses objects. A bare text is not taken
    // as a path: in an untyped place "Canvas/Panel" stays a text, hence the `false` below.
    if (looksLikeReference(json)) {
      std::string error;
      auto ref = parseReference(json, false, error);
      if (!ref) return fail(field, error);
      return listener_.reference(slot, *ref, field);
    }
    auto value = untypedValue(json, field);
    if (value) write(slot, *value, json, field);
  }

  // Null clears the place at once. Any other valid form is handed to the listener with the slot,
  // and nothing is written here. A bare text counts as a path because the place's type already
  // asks for a reference.
  void reference(const Slot& slot, const Json& json, const std::string& field) {
    if (json.is_null()) return write(slot, Value(), json, field);
    std::string error;
    auto ref = parseReference(json, true, error);
    if (!ref) return fail(field, error + " (expected " + expected(slot.type()) + ")");
    listener_.reference(slot, *ref, field);
  }

  void collection(const Slot& slot, const Json& json, const std::string& field) {
    const Type& type = slot.type();
    if (!json.is_array()) return fail(field, "expected an array, got " + describeJson(json));
    Value target;
    try {
      target = slot.read();
    } catch (const std::exception& e) {
      return fail(field, std::string("cannot be filled in place: ") + e.what());
    }
    const reflect::CollectionOps* ops = type.collection();
    // Elements are written into the collection itself, so it must exist, have an address and be of
    // a kind that can be resized.
    if (target.missing() || !target.address() || !ops || !ops->resize)
      return fail(field, "a " + type.name() + " cannot be filled here");
    // Resized once, before any element is read: the slots below need their index to exist, and
    // slots passed to the listener must not be moved by later growth. An empty array leaves an
    // empty collection.
    ops->resize(target.address(), json.size());
    for (std::size_t i = 0; i < json.size(); ++i)
      into(Slot{target, nullptr, i}, json[i], field + "[" + std::to_string(i) + "]");
  }

  void record(const Slot& slot, const Json& json, const std::string& field) {
    const Type& type = slot.type();
    // Resources (audio clips, textures) are fields of class type that take their name: the
    // field's own conversion looks the name up, and says so when it cannot.
    if (json.is_string() || json.is_null()) {
      return write(slot, json.is_null() ? Value() : Value::of(json.get<std::string>()), json,
                   field);
    }
    if (!json.is_object())
      return fail(field, "expected " + expected(type) + ", got " + describeJson(json));
    Value target;
    try {
      target = slot.read();
    } catch (const std::exception& e) {
      return fail(field, std::string("cannot be filled in place: ") + e.what());
    }
    // The members are set in the existing record, so a field that holds none cannot take the
    // object form.
    if (target.missing() || !target.address())
      return fail(field, "a " + type.name() + " cannot be filled here");
    // A bad member does not undo the good ones, and recordFilled is called even when some members
    // were refused.
    fields(target, json, field);
    listener_.recordFilled(target, field);
  }

  void valueType(const Slot& slot, const Json& json, const std::string& field) {
    const Type& type = slot.type();
    // The quick form replaces the whole value, so the old one need not be read.
    if (std::optional<Value> vector = quickVector(type, json))
      return write(slot, *vector, json, field);
    Value box;
    try {
      // Starting from the present value is what lets an object name just some fields: {"y": 2} on
      // a vector (1, 5, 3) gives (1, 2, 3). A property that cannot be read, or whose read throws,
      // starts from a newly made value instead.
      if (!slot.member || slot.member->canRead()) box = slot.read();
    } catch (const std::exception&) {
      box = Value();
    }
    if (box.missing() || !box.address()) {
      void* made = type.create();
      if (!made) return fail(field, "a " + type.name() + " cannot be made");
      box = Value::copied(type, made);
      type.destroy(made);
    }
    // The fill works on the box, and the place is written once at the end. With [1, "a", 3] the
    // second element is reported and the place keeps its old vector, not a mixture.
    const int before = problems_;
    fillValue(box, json, field);
    if (problems_ == before) write(slot, box, json, field);
  }

  // A Vector2, Vector3 or Vector4 given as an array of numbers that its floats take: the form
  // of nearly every position, scale and size in scene data, made here at once. Anything else
  // (other forms, a number out of range) is left to fillValue, which also words what is wrong.
  static std::optional<Value> quickVector(const Type& type, const Json& json) {
    // Compares type identities; any other type gives 0 and takes the general route.
    const std::size_t n = &type == &reflect::typeOf<glm::vec3>()   ? 3
                          : &type == &reflect::typeOf<glm::vec2>() ? 2
                          : &type == &reflect::typeOf<glm::vec4>() ? 4
                                                                   : 0;
    // A wrong length is not reported here. Returning nullopt makes valueType call fillValue, which
    // does report it, so there is one message and not two.
    if (n == 0 || !json.is_array() || json.size() != n) return std::nullopt;
    glm::vec4 v(0);
    for (std::size_t i = 0; i < n; ++i) {
      const Json& e = json[i];
      double d = 0;
      if (e.is_number_float())
        d = e.get<double>();
      else if (e.is_number_integer() &&
               !(e.is_number_unsigned() &&
                 e.get<std::uint64_t>() > static_cast<std::uint64_t>(LLONG_MAX)))
        d = static_cast<double>(e.get<long long>());  // as number() and the float's write do
      else
        return std::nullopt;
      // Tested before the cast, as a double beyond the float range has no float to become: 1e39 is
      // left to fillValue, which refuses it with a message.
      if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
        return std::nullopt;
      v[static_cast<glm::length_t>(i)] = static_cast<float>(d);
    }
    // `v` has room for four; the shorter vectors take its leading components.
    if (n == 3) return Value::copyOf(glm::vec3(v));
    if (n == 2) return Value::copyOf(glm::vec2(v));
    return Value::copyOf(v);
  }

  // Fills a boxed copy of a value type from its array, object or (colours) text form.
  void fillValue(const Value& box, const Json& json, const std::string& field) {
    // Works on the box alone and reports through fail(); the caller checks problems() or the count
    // to decide whether the box is used.
    const Type& type = *box.type();
    const bool color = &type == &reflect::typeOf<Color>();
    if (color && json.is_string()) {
      float c[4];
      if (!parseHexColor(json.get<std::string>(), c))
        return fail(field, "expected " + expected(type) + ", got " + describeJson(json));
      *box.as<Color>() = Color(c[0], c[1], c[2], c[3]);
      return;
    }
    // Each named field becomes a slot whose owner is the box, so the object form needs no code of
    // its own.
    if (json.is_object()) return fields(box, json, field);
    if (!json.is_array())
      return fail(field, "expected " + expected(type) + ", got " + describeJson(json));
    const ValueFields members(type);
    // [r, g, b] is an opaque colour.
    const bool opaque = color && json.size() == 3;
    // The array must cover the fields exactly, with the three-number colour as the one exception.
    if (json.size() != members.size() && !opaque)
      return fail(field, "expected " + expected(type) + ", got " + describeJson(json));
    // Counts by the JSON, not by the members: for [r, g, b] it stops before alpha, and otherwise
    // the two sizes are equal here.
    for (std::size_t i = 0; i < json.size(); ++i)
      into(Slot{box, members[i], 0}, json[i], child(field, members[i]->name()));
    // The box may still hold the alpha of the colour being replaced, say 0.5, so it is set rather
    // than left.
    if (opaque) box.as<Color>()->a = 1;
  }

  ReadListener& listener_;
  int problems_ = 0;
};

}  // namespace

// Decides between two routes for class types: true leads to a reference that the listener
// resolves, false to a record filled in place.
bool isReferenceType(const reflect::Type& type) {
  return type.derivesFrom(reflect::typeOf<SceneObject>()) ||
         type.derivesFrom(reflect::typeOf<Component>());
}

// A "component" key alone is not enough: {"component": "Probe"} names no object, and an untyped
// place refuses it as an ordinary object.
bool looksLikeReference(const Json& json) {
  return json.is_object() && (json.contains("object") || json.contains("id"));
}

std::optional<Reference> parseReference(const Json& json, bool allowPlainPath, std::string& error) {
  Reference ref;
  if (json.is_string() && allowPlainPath) {
    ref.object = json.get<std::string>();
    // Refused here because an empty `object` means "not given" in Reference.
    if (ref.object.empty()) {
      error = "an empty object path";
      return std::nullopt;
    }
    return ref;
  }
  if (!json.is_object()) {
    error = "expected a reference, got " + describeJson(json);
    return std::nullopt;
  }
  static const std::vector<std::string> keys = {"object", "component", "id"};
  for (auto& [key, value] : json.items()) {
    // A misspelt key is an error with a hint, not ignored, since dropping it could change what the
    // reference names.
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
      error = "a reference has no key " + quote(key) + hint(key, keys);
      return std::nullopt;
    }
    // Because empty texts are refused, the checks after the loop can read an empty member as an
    // absent key.
    if (!value.is_string() || value.get<std::string>().empty()) {
      error = "the reference's " + quote(key) + " must be a text that is not empty, got " +
              describeJson(value);
      return std::nullopt;
    }
    (key == "object"      ? ref.object
     : key == "component" ? ref.component
                          : ref.id) = value.get<std::string>();
  }
  // Equal answers mean that both or neither were given: {} makes both sides true, and an object
  // with "object" and "id" makes both false.
  if (ref.object.empty() == ref.id.empty()) {
    error = "a reference names either an \"object\" (with an optional \"component\") or an \"id\"";
    return std::nullopt;
  }
  if (!ref.id.empty() && !ref.component.empty()) {
    error = "a reference by \"id\" takes no \"component\": the id names one component already";
    return std::nullopt;
  }
  return ref;
}

const reflect::Type& Slot::type() const {
  // `member` decides how a slot is read throughout: when it is set, `index` is ignored; when it is
  // null, `owner` must be a collection.
  if (member) return *member->valueType();
  return elementOf(*owner.type());
}

reflect::Value Slot::read() const {
  if (member) return member->read(owner);
  return owner.type()->collection()->get(owner.address(), index);
}

void Slot::write(const reflect::Value& v) const {
  if (member) return member->write(owner, v);
  const reflect::CollectionOps* ops = owner.type()->collection();
  // Some collections may offer no way to set an element; the throw becomes a reported problem in
  // Reader::write.
  if (!ops->set)
    throw reflect::Error("the elements of a " + owner.type()->name() + " cannot be written");
  ops->set(owner.address(), index, v);
}

void ReadListener::reference(const Slot&, const Reference&, const std::string& field) {
  problem(field, "references are resolved only when a scene is built");
}

void ReadListener::recordFilled(const reflect::Value&, const std::string&) {}

void readInto(const Slot& slot, const Json& json, ReadListener& listener,
              const std::string& field) {
  Reader(listener).into(slot, json, field);
}

void readFields(const reflect::Value& object, const Json& fields, ReadListener& listener,
                const std::string& field) {
  Reader(listener).fields(object, fields, field);
}

std::optional<reflect::Value> readValue(const reflect::Type& type, const Json& json,
                                        std::string& error) {
  // Gathers problems as lines. It keeps the default reference(), so a reference met inside the
  // value becomes a line too.
  struct Lines : ReadListener {
    std::vector<std::string> lines;
    void problem(const std::string& field, const std::string& message) override {
      lines.push_back(field.empty() ? message : field + ": " + message);
    }
  } lines;
  Reader reader(lines);
  auto value = reader.standalone(type, json);
  // Any line at all means failure, so a caller never gets a value together with problems.
  if (!lines.lines.empty()) {
    error = joined(lines.lines, "\n");
    return std::nullopt;
  }
  return value;
}

std::optional<reflect::Value> readArgument(const reflect::Type& parameter, const std::string& text,
                                           std::string& error) {
  // Comes before any parsing, so that "2.5" or "true" stays a text for a text parameter.
  if (parameter.kind() == TypeKind::Text) return Value::of(text);
  if (parameter.kind() == TypeKind::Class && !isReferenceType(parameter)) return Value::of(text);
  // With exceptions turned off, a syntax error comes back as a discarded value, which is tested
  // next.
  Json json = Json::parse(text, nullptr, false);
  if (json.is_discarded()) {
    // A number too big for any number is said so, rather than taken for a text.
    double d = 0;
    const char* end = text.data() + text.size();
    const auto [at, ec] = std::from_chars(text.data(), end, d);
    // `at == end` asks that the whole text be the number: "1e999" is reported as too big, while
    // "1e999x" goes on as a text.
    if (ec == std::errc::result_out_of_range && at == end) {
      error = quote(text) + " is no " + parameter.name() + ": the number is too big (a number " +
              "lies within about 1.8e308 either way)";
      return std::nullopt;
    }
    // Wraps the text as a JSON string, so Running reaches an enum parameter just as "Running"
    // would from a file.
    json = text;
  }
  auto value = readValue(parameter, json, error);
  // The reason from readValue goes last, after the text and the parameter's type, because its
  // messages do not name the argument.
  if (!value) error = quote(text) + " is no " + parameter.name() + ": " + error;
  return value;
}

}  // namespace engine::data
