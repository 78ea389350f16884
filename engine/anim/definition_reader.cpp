/*
 * Fetches values out of a parsed JSON document and turns a mismatch into a thrown DefinitionError.
 * A loader first calls parse, then passes parts of the tree through object, array and the typed
 * getters, which look members up through member and report through fail. The reader keeps no
 * position of its own: the caller hands in the place of the object at hand, and the getters add
 * the key for a bad value. References and pointers returned here point into the caller's document,
 * which must outlive them.
 */
#include "engine/anim/definition_reader.h"

#include "engine/core/json_text.h"
#include "engine/core/log.h"

#include <cmath>
#include <cstdio>

#include "engine/core/json_text.h"
#include "engine/reflect/type.h"

namespace engine::anim {

namespace {

// The default case covers the integer, unsigned and floating-point types, which are all plain
// numbers to someone editing a definition.
const char* kindName(const nlohmann::json& j) {
  switch (j.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::object:
      return "an object";
    case nlohmann::json::value_t::array:
      return "a list";
    case nlohmann::json::value_t::string:
      return "a text";
    case nlohmann::json::value_t::boolean:
      return "true or false";
    default:
      return "a number";
  }
}

}  // namespace

Reader::Json Reader::parse(const std::string& text) const {
  std::string error;
  std::optional<Json> document = parseJson(text, error);
  if (!document) throw DefinitionError(file_ + ": not valid JSON: " + error);
  return std::move(*document);
}

// An empty place stands for the document root and is shown as "top level". This function always
// throws, so callers need no return after it.
void Reader::fail(const std::string& place, const std::string& what) const {
  // Names from the file may hold line feeds: a problem stays one line all the same.
  const std::string line = log::oneLine(
      file_ + ": " + (place.empty() ? std::string("top level") : place) + ": " + what);
  throw DefinitionError(line);
}

const Reader::Json& Reader::object(const Json& j, const std::string& place) const {
  if (!j.is_object()) fail(place, std::string("expected an object, found ") + kindName(j));
  return j;
}

const Reader::Json& Reader::array(const Json& j, const std::string& place) const {
  if (!j.is_array()) fail(place, std::string("expected a list, found ") + kindName(j));
  return j;
}

// A member that is present but null gives a non-null pointer; only an absent key gives nullptr.
const Reader::Json* Reader::member(const Json& object, const char* key) const {
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

const Reader::Json& Reader::required(const Json& object, const char* key,
                                     const std::string& place) const {
  const Json* m = member(object, key);
  if (!m) fail(place, std::string("missing \"") + key + "\"");
  return *m;
}

// The fallback applies to an absent member only: "name": null fails with "expected a text, found
// null" even when a fallback is given. A missing member is reported at the object's place, a wrong
// type at the member's own place.
std::string Reader::text(const Json& object, const char* key, const std::string& place,
                         std::optional<std::string> fallback) const {
  const Json* m = member(object, key);
  if (!m) {
    if (fallback) return *fallback;
    fail(place, std::string("missing \"") + key + "\"");
  }
  if (!m->is_string()) fail(at(place, key), std::string("expected a text, found ") + kindName(*m));
  return m->get<std::string>();
}

double Reader::number(const Json& object, const char* key, const std::string& place,
                      std::optional<double> fallback) const {
  const Json* m = member(object, key);
  if (!m) {
    if (fallback) return *fallback;
    fail(place, std::string("missing \"") + key + "\"");
  }
  if (!m->is_number())
    fail(at(place, key), std::string("expected a number, found ") + kindName(*m));
  const double d = m->get<double>();
  // Range checks in the callers rely on this: a NaN would pass a test such as "less than 0 or
  // greater than 1", since both comparisons are false for it.
  if (!std::isfinite(d)) fail(at(place, key), "expected a finite number");
  return d;
}

bool Reader::flag(const Json& object, const char* key, const std::string& place,
                  bool fallback) const {
  const Json* m = member(object, key);
  if (!m) return fallback;
  if (!m->is_boolean())
    fail(at(place, key), std::string("expected true or false, found ") + kindName(*m));
  return m->get<bool>();
}

// The caller must have checked that this is an object, because key() on an iterator over any other
// JSON type throws an exception of the JSON library instead of a DefinitionError.
void Reader::onlyKnown(const Json& object, const std::string& place,
                       const std::vector<std::string>& known) const {
  for (auto it = object.begin(); it != object.end(); ++it) {
    bool found = false;
    for (auto& k : known) found = found || k == it.key();
    if (!found) fail(place, "unknown member \"" + it.key() + "\"" + suggestion(it.key(), known));
  }
}

std::string Reader::suggestion(const std::string& name, const std::vector<std::string>& known) {
  std::string near = reflect::nearestName(name, known);
  return near.empty() ? std::string() : " (did you mean \"" + near + "\"?)";
}

}  // namespace engine::anim
