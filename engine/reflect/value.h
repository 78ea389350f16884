// Boxed values of the member model: an untyped object that knows its Type.
//
// A Value is missing (no type), a copy of a primitive (bool, int, float, double, text, enum),
// a copy of a value type (vectors, colours), or a reference to an object that lives elsewhere
// (components, scene objects, records, arrays, lists, maps). A reference Value does not own its
// target: it is valid while the target lives, which for the member model's users is the current
// call. Conversions never throw out of the `to...` queries; they report failure instead.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "engine/reflect/type.h"

namespace engine::reflect {

template <class T, class = void>
struct TypeTraits;

// The Type of a C++ type. Class and enum types must be registered to have names and members;
// built-in types (bool, int, float, double, std::string), arrays, lists and maps describe
// themselves.
template <class T>
const Type& typeOf();

class Value {
 public:
  Value() = default;  // missing

  // Primitive copies.
  static Value of(bool v);
  static Value of(int v);
  static Value of(long long v);
  static Value of(float v);
  static Value of(double v);
  static Value of(std::string v);
  static Value of(const char* v) { return of(std::string(v)); }
  static Value enumValue(const Type& type, long long v);

  // A reference to `object`, seen as its most derived registered type. nullptr gives missing.
  template <class T>
  static Value ref(T* object) {
    if (!object) return {};
    return reference(typeOf<T>(), const_cast<void*>(static_cast<const void*>(object)));
  }
  static Value reference(const Type& type, void* object);
  // A copy of a value-type object.
  template <class T>
  static Value copyOf(const T& object) {
    return copied(typeOf<T>(), &object);
  }
  static Value copied(const Type& type, const void* object);

  bool missing() const { return type_ == nullptr; }
  explicit operator bool() const { return type_ != nullptr; }
  const Type* type() const { return type_; }

  // Queries on what the value holds.
  bool isText() const;
  const std::string* text() const;  // nullptr unless a text
  bool isTextArray() const;
  bool isTextList() const;
  bool isCollection() const;
  bool isNumber() const;

  // Conversions: nullopt when the value does not convert. Numbers widen (an int reads as a float),
  // enums read as ints, nothing converts to or from text.
  std::optional<bool> toBool() const;
  std::optional<long long> toInt() const;
  std::optional<double> toDouble() const;

  // The object address as `target` (walking base types), or nullptr when the value is missing,
  // not an object, or not of that type.
  void* as(const Type& target) const;
  template <class T>
  T* as() const {
    return static_cast<T*>(as(typeOf<T>()));
  }
  // The raw address of a referenced or copied object; nullptr for primitives.
  void* address() const;

  // The textual form: "" when missing, the text itself, numbers as written, "true"/"false",
  // enum names, and the type's description hook for objects.
  std::string toString() const;

  // Same type and same content (primitives, texts) or same object (references).
  bool operator==(const Value& other) const;

 private:
  using Storage = std::variant<std::monostate, bool, long long, double, std::string, void*,
                               std::shared_ptr<void>>;
  Value(const Type* type, Storage data) : type_(type), data_(std::move(data)) {}

  const Type* type_ = nullptr;
  Storage data_;
};

// The collection walk used by value tests and the translator: calls `visit` for each element
// in order; returns false when the value is not a collection.
bool forEachElement(const Value& collection, const std::function<void(const Value&)>& visit);

}  // namespace engine::reflect
