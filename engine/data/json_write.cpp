// Member-model values written as JSON, and the descriptions of JSON values used in messages.
#include <charconv>
#include <unordered_set>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/data/json_value.h"
#include "engine/text/utf8.h"

namespace engine::data {
namespace {

using reflect::Type;
using reflect::TypeKind;
using reflect::Value;

// Records nest only through data; this stops a property that hands back its owner.
constexpr int maxDepth = 32;

// A float boxes as a double; written as is, 0.1f would read 0.10000000149011612. Its shortest
// float form converts back to the same float.
double shortestFloat(double d) {
  const float f = static_cast<float>(d);
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, f);
  if (ec != std::errc()) return d;
  double out = d;
  std::from_chars(buffer, end, out);
  return out;
}

bool isNumberKind(TypeKind kind) {
  return kind == TypeKind::Int || kind == TypeKind::Float || kind == TypeKind::Double;
}

Json fields(const Value& object, int depth);

Json write(const Value& value, int depth) {
  if (value.missing() || depth > maxDepth) return nullptr;
  const Type& type = *value.type();
  switch (type.kind()) {
    case TypeKind::Bool:
      return *value.toBool();
    case TypeKind::Int:
      return *value.toInt();
    case TypeKind::Float:
      return shortestFloat(*value.toDouble());
    case TypeKind::Double:
      return *value.toDouble();
    case TypeKind::Text:
      return *value.text();
    case TypeKind::Enum: {
      const long long n = *value.toInt();
      const std::string* name = type.enumName(n);
      return name ? Json(*name) : Json(n);
    }
    case TypeKind::ValueType: {
      bool numeric = true;
      for (const reflect::Member* m : type.instanceMembers())
        if (m->isField() && (!m->valueType() || !isNumberKind(m->valueType()->kind())))
          numeric = false;
      if (!numeric) return fields(value, depth);
      Json out = Json::array();
      for (const reflect::Member* m : type.instanceMembers())
        if (m->isField()) out.push_back(write(m->read(value), depth + 1));
      return out;
    }
    case TypeKind::Class: {
      if (auto* o = value.as<SceneObject>()) return Json{{"object", o->path()}};
      if (auto* c = value.as<Component>())
        return Json{{"object", c->object().path()}, {"component", c->type().name()}};
      return fields(value, depth);
    }
    case TypeKind::Array:
    case TypeKind::List:
    case TypeKind::Map: {
      // Maps have no key access in the member model: their mapped values, in key order.
      Json out = Json::array();
      reflect::forEachElement(value, [&](const Value& e) { out.push_back(write(e, depth + 1)); });
      return out;
    }
    default:
      return nullptr;
  }
}

Json fields(const Value& object, int depth) {
  Json out = Json::object();
  if (object.missing() || depth > maxDepth) return out;
  std::unordered_set<std::string> seen;
  for (const reflect::Member* m : object.type()->instanceMembers()) {
    if (!(m->isField() || m->isProperty()) || !m->canRead()) continue;
    // instanceMembers lists the nearest declaration first; a base's member of the same name is
    // hidden by it.
    if (!seen.insert(m->name()).second) continue;
    try {
      out[m->name()] = write(m->read(object), depth + 1);
    } catch (const std::exception&) {
      // A property that cannot be read now (say, one that needs a live scene) is left out.
    }
  }
  return out;
}

}  // namespace

Json toJson(const reflect::Value& value) { return write(value, 0); }

Json fieldsToJson(const reflect::Value& object) { return fields(object, 0); }

std::string describeJson(const Json& json) {
  switch (json.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return json.get<bool>() ? "true" : "false";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
      return "a number (" + json.dump() + ")";
    case Json::value_t::string: {
      std::string s = json.get<std::string>();
      if (s.size() > 40) s = std::string(text::prefix(s, 37)) + "...";
      return "the text " + Json(s).dump(-1, ' ', false, Json::error_handler_t::replace);
    }
    case Json::value_t::array:
      return json.empty() ? "an empty array" : "an array of " + std::to_string(json.size());
    case Json::value_t::object:
      return "an object";
    default:
      return "an unreadable value";
  }
}

}  // namespace engine::data
