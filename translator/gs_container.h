// A handle for one readable and writable place found at run time: a named field or property of
// an object or a type, or a place reached through a getter and a setter (an element of an array
// or list of texts).
//
// Construction fails loudly (member not found, missing object): the path that led here is
// wrong. Reading and writing never let an error escape: each failed call writes one info line
// to the log, a failed read yields a missing value, and a failed write leaves the place as it
// was. A container references its source object without owning it; use it while that lives.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <type_traits>

#include "engine/reflect/reflect.h"
#include "translator/gs_type.h"

namespace AdTranslator {

class GSContainer {
 public:
  using Getter = std::function<engine::reflect::Value(const engine::reflect::Value& source)>;
  using Setter =
      std::function<void(const engine::reflect::Value& source, const engine::reflect::Value& value)>;

  // The first instance member named `token` on the most derived type of `source`.
  // Throws MissingObject for a missing source, MemberNotFound when the type has no such member.
  GSContainer(engine::reflect::Value source, std::string token);
  // The first static member named `token` that `type` itself declares.
  // Throws MissingObject for a missing type, MemberNotFound when there is no such member.
  GSContainer(const engine::reflect::Type* type, std::string token);
  // A member already found (a static member, read and written without an object).
  explicit GSContainer(const engine::reflect::Member& member);
  // A place reached through two functions, both called with `source`. `text` is their short
  // textual form for log lines, e.g. "string[][2]".
  GSContainer(engine::reflect::Value source, Getter getter, Setter setter, std::string text = "function");

  const engine::reflect::Value& Source() const { return source_; }
  const std::optional<std::string>& Token() const { return token_; }
  const engine::reflect::Member* Info() const { return info_; }
  GSType Type() const { return type_; }

  // The place's value; missing when the read failed (logged) or the member is neither a field
  // nor a property.
  engine::reflect::Value GetValue() const;
  // Writes the place; a failure is logged and changes nothing. Members that are neither fields
  // nor properties are left alone.
  void SetValue(const engine::reflect::Value& value) const;

  // Reads the place; when it holds a present T (or a type derived from T), stores it in `value`
  // and returns true; otherwise stores T's empty value and returns false. For a text, T is
  // std::string or std::optional<std::string>.
  template <class T>
  bool TryGet(T& value) const {
    const engine::reflect::Value read = GetValue();
    const engine::reflect::Type& wanted = engine::reflect::typeOf<T>();
    if (read.type() && read.type()->derivesFrom(wanted)) {
      try {
        engine::reflect::TypeTraits<T>::write(value, read);
        return true;
      } catch (const engine::reflect::Error&) {
        // A type that cannot be copied out: treated as not a T.
      }
    }
    value = T{};
    return false;
  }

  // "Source: {source}, Token: {token}, Info: {member}", missing parts as empty texts.
  std::string ToString() const;

 private:
  engine::reflect::Value source_;
  std::optional<std::string> token_;
  const engine::reflect::Member* info_ = nullptr;
  GSType type_ = GSType::Reflect;
  Getter getter_;
  Setter setter_;
  std::string text_;
};

}  // namespace AdTranslator
