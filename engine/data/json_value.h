// JSON for member-model values, both ways: reading scene data into fields, and writing any value
// (the `dump` command, tests).
//
// The forms (docs/scene-format.md is the designer's guide to them):
//  - bool, int, float, double, text: JSON's own; a whole number written as 2.0 fits an int field.
//  - a text that may be missing: a text or null.
//  - enums: the value's name ("Running"), or its number when that is a declared value.
//  - value types (Vector2/3/4, Quaternion, Color, ...): an array of the fields in declaration order
//    ([x, y, z]; Quaternion [x, y, z, w]; Color [r, g, b] or [r, g, b, a]), or an object of some
//    fields by name (the others keep their value). Colours also take "#RRGGBB" and "#RRGGBBAA".
//  - arrays and lists: a JSON array; the collection takes exactly its length.
//  - records (class types that are no scene object or component): an object of fields by name,
//    filled member by member in place. A text (or null) is handed to the field as it is: that is
//    how resources such as audio clips are named, and a plain record refuses it.
//  - references to scene objects, transforms and components: see Reference below, or null.
//  - the untyped value: a text, a number, true or false, a reference object, or null.
//
// Writing is the reverse: references become {"object": PATH} or {"object": PATH, "component":
// TYPE} (null once the target is gone), value types become arrays when all their fields are
// numbers, records become objects of their readable fields and properties.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/reflect/reflect.h"

namespace engine::data {

// Key order is kept: problems are reported, and fields written, in the order of the file.
using Json = nlohmann::ordered_json;

// True for types whose values are references into the scene: scene objects and components
// (transforms included). A field of type Handle<T> has such a value type.
bool isReferenceType(const reflect::Type& type);

// A reference as scene data writes it. Exactly one of `object` and `id` is set; `component`
// only goes with `object`.
//   "Canvas/Panel"                               the object at that path (typed fields only)
//   {"object": "Canvas/Panel"}                   the same, also in an untyped value
//   {"object": "Player", "component": "Probe"}   the first component of that type on the object
//   {"id": "alarm"}                              the component that the file gave that id
// Where the field wants a component or a transform, an object path alone means the first
// component of the field's type on that object.
struct Reference {
  std::string object;
  std::string component;
  std::string id;
};

// Parses a reference form; `allowPlainPath` admits the bare text form. nullopt with a message in
// `error` when `json` is no valid reference (null is none: check it first).
std::optional<Reference> parseReference(const Json& json, bool allowPlainPath, std::string& error);
// True when `json` is an object that reads as a reference ("object" or "id" among its keys): how an
// untyped value tells a reference from other content.
bool looksLikeReference(const Json& json);

// Where a value read from JSON goes: a member of an object, or element `index` of a collection.
// `owner` is a reference Value to the object or the collection, valid while the read runs (and,
// for the loader, until references are resolved: nothing resizes a collection after its read).
struct Slot {
  reflect::Value owner;
  const reflect::Member* member = nullptr;  // nullptr: an element of the collection `owner`
  std::size_t index = 0;

  const reflect::Type& type() const;
  reflect::Value read() const;                // throws reflect::Error
  void write(const reflect::Value& v) const;  // throws reflect::Error; nothing changes on failure
};

// What a read reports to its caller. `field` is the place inside the value being read, as a path
// of member names and indices ("lines[2].localized"), relative to where the read began.
class ReadListener {
 public:
  virtual ~ReadListener() = default;
  virtual void problem(const std::string& field, const std::string& message) = 0;
  // A reference to write into `slot` once the objects it may name exist. The default reports
  // that references cannot be resolved here.
  virtual void reference(const Slot& slot, const Reference& reference, const std::string& field);
  // A record was filled in place (the loader checks persistent calls once references are known).
  virtual void recordFilled(const reflect::Value& record, const std::string& field);
};

// Reads `json` into `slot`, reporting every problem (a read goes on past a bad element or field,
// so one pass finds them all). A place whose value is wrong keeps its old value; a collection or a
// record takes what of it could be read.
void readInto(const Slot& slot, const Json& json, ReadListener& listener, const std::string& field);
// Fills the members of `object` (a component or a record, as a reference Value) from a JSON
// object of member names; every field and writable property the type registers can be filled.
void readFields(const reflect::Value& object, const Json& fields, ReadListener& listener,
                const std::string& field = {});
// Reads a value that lives in no place and holds no references: primitives, enums, value types,
// the untyped value. nullopt with the problems, one per line, in `error`.
std::optional<reflect::Value> readValue(const reflect::Type& type, const Json& json,
                                        std::string& error);

// The argument of an operation that takes `parameter`, written as plain text (a message from an
// input script or the native host). The text reads as a scene file's untyped call argument would
// be written, without the quotes a text needs there: a text parameter takes it as it stands;
// resources (a class that is no scene reference) take it as their name; anything else reads the
// text as a JSON value (2.5, true, [0, 1, 0]), or as a JSON text when it is none ("Running" for an
// enum). nullopt with the reason in `error` when it does not convert.
std::optional<reflect::Value> readArgument(const reflect::Type& parameter, const std::string& text,
                                           std::string& error);

// Any value as JSON; missing and references to destroyed targets are null.
Json toJson(const reflect::Value& value);
// The readable fields and properties of an object (a component, a scene object or a record) as a
// JSON object in registration order, nearest type first; members that fail to read are left out.
Json fieldsToJson(const reflect::Value& object);

// "a number (3)", "the text \"fast\"", "an array", ... for messages.
std::string describeJson(const Json& json);

}  // namespace engine::data
