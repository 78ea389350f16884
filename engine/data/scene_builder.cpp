#include "engine/data/scene_builder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/layers.h"
#include "engine/core/scene_object.h"
#include "engine/data/wording.h"

namespace engine::data {

using reflect::Member;
using reflect::Type;
using reflect::TypeKind;
using reflect::Value;
using wording::hint;
using wording::joined;
using wording::quote;

namespace {

const std::vector<std::string> objectKeys = {
    "name", "tag", "layer", "active", "position", "rotation", "scale", "components", "children"};
const std::vector<std::string> componentKeys = {"type", "id", "enabled", "fields"};

bool isComponentType(const Type& type) { return type.derivesFrom(reflect::typeOf<Component>()); }

// The component types a file can name, for hints.
std::vector<std::string> componentTypeNames() {
  std::vector<std::string> out;
  for (const Type* t : reflect::Registry::instance().types())
    if (isComponentType(*t) && t != &reflect::typeOf<Component>() &&
        t != &reflect::typeOf<Behaviour>() && t != &reflect::typeOf<Transform>())
      out.push_back(t->name());
  return out;
}

const Type* componentTypeNamed(const std::string& name) {
  const Type* t = reflect::Registry::instance().findByName(name);
  return t && isComponentType(*t) ? t : nullptr;
}

std::string componentList(const SceneObject& object) {
  std::vector<std::string> out;
  for (auto& c : object.components()) out.push_back(c->type().name());
  return joined(out, ", ");
}

// Whether a persistent call's stored argument can be handed to an operation taking `parameter`.
bool fits(const Type& parameter, const Value& argument) {
  switch (parameter.kind()) {
    case TypeKind::Bool:
      return argument.toBool().has_value();
    case TypeKind::Int: {
      if (argument.type() && argument.type()->kind() == TypeKind::Int) return true;
      auto d = argument.isNumber() ? argument.toDouble() : std::nullopt;
      return d && *d == std::floor(*d);
    }
    case TypeKind::Float:
    case TypeKind::Double:
      return argument.isNumber();
    case TypeKind::Text:
      return argument.isText();
    case TypeKind::Enum: {
      auto n = argument.type() && argument.type()->kind() == TypeKind::Int ? argument.toInt()
                                                                           : std::nullopt;
      return argument.type() == &parameter || (n && parameter.enumName(*n));
    }
    case TypeKind::Class:
      // Resources (a class type that is no scene reference) may also be named by text.
      return argument.as(parameter) != nullptr ||
             (!isReferenceType(parameter) && argument.isText());
    case TypeKind::ValueType:
      return argument.as(parameter) != nullptr;
    default:
      return true;
  }
}

}  // namespace

// Routes the problems and references of one field read to the builder, with the read's place.
class SceneBuilder::Listener : public ReadListener {
 public:
  Listener(SceneBuilder& builder, Place place) : builder_(builder), place_(std::move(place)) {}
  void problem(const std::string& field, const std::string& message) override {
    builder_.report(place_, field, message);
  }
  void reference(const Slot& slot, const Reference& reference, const std::string& field) override {
    builder_.pending_.push_back(Pending{slot, reference, place_, field});
  }
  void recordFilled(const Value& record, const std::string& field) override {
    if (auto* call = record.as<PersistentCall>())
      builder_.calls_.push_back(Call{call, place_, field});
  }

 private:
  SceneBuilder& builder_;
  Place place_;
};

SceneBuilder::SceneBuilder(Scene& into, std::string file) : scene_(into), file_(std::move(file)) {}

void SceneBuilder::fileProblem(const std::string& message) {
  problems_.push_back(file_ + ": " + message);
}

void SceneBuilder::report(const Place& place, const std::string& field, const std::string& message,
                          bool key) {
  std::string where = file_ + ": object " + quote(place.object);
  if (!place.component.empty()) where += ", component " + quote(place.component);
  if (!field.empty())
    where += (key || place.component.empty() ? ", key " : ", field ") + quote(field);
  problems_.push_back(where + ": " + message);
  failedFields_.push_back(place.object + "|" + place.component + "|" + field);
}

void SceneBuilder::buildScene(const Json& document) {
  if (!document.is_object())
    return fileProblem("a scene file holds an object {\"objects\": [...]}, not " +
                       describeJson(document));
  for (auto& [key, value] : document.items())
    if (key != "objects") fileProblem("unknown key " + quote(key) + hint(key, {"objects"}));
  if (!document.contains("objects"))
    return fileProblem("a scene file lists its root objects under \"objects\"");
  const Json& objects = document["objects"];
  if (!objects.is_array())
    return fileProblem("\"objects\" must be an array, got " + describeJson(objects));
  for (std::size_t i = 0; i < objects.size(); ++i) buildObject(objects[i], nullptr, "", i);
  resolveReferences();
  checkCalls();
}

SceneObject* SceneBuilder::buildTemplate(const Json& document) {
  if (!document.is_object()) {
    fileProblem("a template file holds one object description, not " + describeJson(document));
    return nullptr;
  }
  if (document.contains("objects")) {
    fileProblem(
        "a template holds one object: its top level is that object (name, components, children), "
        "not a list of \"objects\"");
    return nullptr;
  }
  SceneObject* root = buildObject(document, nullptr, "", 0);
  resolveReferences();
  checkCalls();
  return root;
}

SceneObject* SceneBuilder::buildObject(const Json& json, Transform* parent,
                                       const std::string& parentPath, std::size_t index) {
  const std::string prefix = parentPath.empty() ? "" : parentPath + "/";
  const std::string unnamed = prefix + "#" + std::to_string(index);
  if (!json.is_object()) {
    report({unnamed, ""}, "", "expected an object description, got " + describeJson(json));
    return nullptr;
  }
  std::string name;
  if (!json.contains("name")) {
    report({unnamed, ""}, "", "an object needs a \"name\"");
  } else if (!json["name"].is_string() || json["name"].get<std::string>().empty()) {
    report({unnamed, ""}, "name",
           "expected a name that is not empty, got " + describeJson(json["name"]));
  } else if (json["name"].get<std::string>().find('/') != std::string::npos) {
    report({prefix + json["name"].get<std::string>(), ""}, "name",
           "a name cannot hold \"/\": it separates the names of a path");
  } else {
    name = json["name"].get<std::string>();
  }
  const std::string path = name.empty() ? unnamed : prefix + name;
  SceneObject& object = scene_.createObject(name, parent);
  if (!name.empty()) {
    auto& same = byPath_[path];
    if (same.empty()) paths_.push_back(path);
    same.push_back(&object);
  }
  const Place place{path, ""};

  // The object's own keys first, then its components, then its children, whatever the order in
  // the file: creation order is then the same for the same content.
  for (auto& [key, value] : json.items()) {
    if (key == "name" || key == "components" || key == "children") continue;
    objectKey(object, place, key, value);
  }
  if (json.contains("components")) {
    const Json& components = json["components"];
    if (!components.is_array()) {
      report(place, "components",
             "expected an array of components, got " + describeJson(components));
    } else {
      for (std::size_t i = 0; i < components.size(); ++i)
        buildComponent(object, path, components[i], i);
    }
  }
  if (json.contains("children")) {
    const Json& children = json["children"];
    if (!children.is_array()) {
      report(place, "children", "expected an array of objects, got " + describeJson(children));
    } else if (depth_ >= maxDepth && !children.empty()) {
      // Building recurses per level; a runaway file must not exhaust the stack.
      report(place, "children", "objects nest deeper than " + std::to_string(maxDepth) + " levels");
    } else {
      ++depth_;
      for (std::size_t i = 0; i < children.size(); ++i)
        buildObject(children[i], &object.transform(), path, i);
      --depth_;
    }
  }
  return &object;
}

void SceneBuilder::objectKey(SceneObject& object, const Place& place, const std::string& key,
                             const Json& value) {
  Listener listener(*this, place);
  const Value transform = Value::ref(&object.transform());
  auto transformProperty = [&](const char* property) {
    readInto(Slot{transform, &reflect::typeOf<Transform>().instanceMember(property), 0}, value,
             listener, key);
  };
  if (key == "tag") {
    if (!value.is_string() || value.get<std::string>().empty())
      return report(place, key, "expected a tag name, got " + describeJson(value));
    object.tag(value.get<std::string>());
  } else if (key == "layer") {
    if (value.is_number_integer()) {
      const long long n = value.get<long long>();
      if (n < 0 || n >= Layers::count)
        return report(place, key,
                      "a layer number is 0 to " + std::to_string(Layers::count - 1) + ", got " +
                          value.dump());
      object.layer(static_cast<int>(n));
    } else if (value.is_string()) {
      const std::string name = value.get<std::string>();
      const int n = Layers::index(name);
      if (n < 0) {
        std::vector<std::string> known;
        for (int i = 0; i < Layers::count; ++i)
          if (!Layers::name(i).empty()) known.push_back(Layers::name(i));
        return report(place, key, "unknown layer " + quote(name) + hint(name, known));
      }
      object.layer(n);
    } else {
      report(place, key, "expected a layer name or number, got " + describeJson(value));
    }
  } else if (key == "active") {
    if (!value.is_boolean())
      return report(place, key, "expected true or false, got " + describeJson(value));
    object.setActive(value.get<bool>());
  } else if (key == "position") {
    transformProperty("localPosition");
  } else if (key == "scale") {
    transformProperty("localScale");
  } else if (key == "rotation") {
    rotation(object, place, value);
  } else {
    report(place, "", "unknown key " + quote(key) + hint(key, objectKeys));
  }
}

// Euler degrees as [x, y, z] or {"x", "y", "z"}; a quaternion as [x, y, z, w] or an object with
// "w".
void SceneBuilder::rotation(SceneObject& object, const Place& place, const Json& value) {
  const bool quaternion =
      (value.is_array() && value.size() == 4) || (value.is_object() && value.contains("w"));
  if (!quaternion) {
    if (!value.is_object() && !(value.is_array() && value.size() == 3))
      return report(place, "rotation",
                    "expected Euler degrees [x, y, z] or a quaternion [x, y, z, w], got " +
                        describeJson(value));
    Listener listener(*this, place);
    const Value transform = Value::ref(&object.transform());
    readInto(Slot{transform, &reflect::typeOf<Transform>().instanceMember("localEulerAngles"), 0},
             value, listener, "rotation");
    return;
  }
  Json fields = Json::object();
  if (value.is_array()) {
    const char* names[] = {"x", "y", "z", "w"};
    for (std::size_t i = 0; i < 4; ++i) fields[names[i]] = value[i];
  } else {
    fields = value;
  }
  const Value box = Value::copyOf(glm::quat(1, 0, 0, 0));
  const std::size_t before = problems_.size();
  Listener listener(*this, place);
  readFields(box, fields, listener, "rotation");
  if (problems_.size() != before) return;
  const glm::quat q = *box.as<glm::quat>();
  if (glm::dot(q, q) < 1e-12f)
    return report(place, "rotation", "a quaternion of length zero is no rotation");
  object.transform().localRotation(q);
}

void SceneBuilder::buildComponent(SceneObject& object, const std::string& path, const Json& json,
                                  std::size_t index) {
  const Place objectPlace{path, ""};
  const std::string field = "components[" + std::to_string(index) + "]";
  if (!json.is_object())
    return report(
        objectPlace, field,
        "expected a component {\"type\": ..., \"fields\": {...}}, got " + describeJson(json));
  if (!json.contains("type") || !json["type"].is_string())
    return report(objectPlace, field, "a component needs a \"type\" (its registered type name)");
  const std::string typeName = json["type"].get<std::string>();
  const Type* type = componentTypeNamed(typeName);
  if (!type)
    return report(
        objectPlace, field,
        "unknown component type " + quote(typeName) + hint(typeName, componentTypeNames()));
  if (type == &reflect::typeOf<Transform>())
    return report(objectPlace, field,
                  "every object has exactly one Transform already: set \"position\", \"rotation\" "
                  "and \"scale\" on "
                  "the object");
  std::string error;
  Component* component = object.addComponent(*type, &error);
  if (!component) return report(objectPlace, field, error);

  const Place place{path, typeName};
  for (auto& [key, value] : json.items()) {
    if (key == "type") continue;
    if (key == "enabled") {
      if (!value.is_boolean()) {
        report(place, key, "expected true or false, got " + describeJson(value), true);
        continue;
      }
      component->enabled(value.get<bool>());
    } else if (key == "id") {
      if (!value.is_string() || value.get<std::string>().empty()) {
        report(place, key, "expected an id text, got " + describeJson(value), true);
        continue;
      }
      const std::string id = value.get<std::string>();
      auto [it, fresh] = ids_.emplace(id, Identified{component, path});
      if (!fresh)
        report(place, key,
               "the id " + quote(id) + " is given already, to component " +
                   quote(it->second.component->type().name()) + " of object " +
                   quote(it->second.object),
               true);
    } else if (key == "fields") {
      Listener listener(*this, place);
      readFields(Value::ref(component), value, listener);
    } else if (!type->instanceLookup(key).empty()) {
      report(place, "",
             "unknown key " + quote(key) + ": the component's fields go under \"fields\"");
    } else {
      report(place, "", "unknown key " + quote(key) + hint(key, componentKeys));
    }
  }
}

void SceneBuilder::resolveReferences() {
  for (Pending& p : pending_) {
    std::string error;
    Value target = resolve(p.reference, p.slot.type(), error);
    if (!error.empty()) {
      report(p.place, p.field, error);
      continue;
    }
    try {
      p.slot.write(target);
    } catch (const std::exception& e) {
      report(p.place, p.field, e.what());
    }
  }
}

Value SceneBuilder::resolve(const Reference& ref, const Type& expected, std::string& error) const {
  const bool untyped = expected.kind() == TypeKind::Any;
  const bool wantsObject = expected.derivesFrom(reflect::typeOf<SceneObject>());
  if (!ref.id.empty()) {
    auto it = ids_.find(ref.id);
    if (it == ids_.end()) {
      std::vector<std::string> known;
      for (auto& [id, entry] : ids_) known.push_back(id);
      error = "no component has the id " + quote(ref.id) + " in this file" + hint(ref.id, known);
      return {};
    }
    Component* c = it->second.component;
    if (wantsObject) {
      error = "the id " + quote(ref.id) +
              " names a component; this field takes a scene object (an object path)";
      return {};
    }
    if (!untyped && !c->type().derivesFrom(expected)) {
      error = "the id " + quote(ref.id) + " names a " + c->type().name() +
              ", and this field takes a " + expected.name();
      return {};
    }
    return Value::ref(c);
  }

  auto found = byPath_.find(ref.object);
  if (found == byPath_.end()) {
    error = "no object " + quote(ref.object) + " in this file" + hint(ref.object, paths_);
    return {};
  }
  if (found->second.size() > 1) {
    error = "the path " + quote(ref.object) + " names " + std::to_string(found->second.size()) +
            " objects; give them different names";
    return {};
  }
  SceneObject* object = found->second.front();
  if (!ref.component.empty()) {
    if (wantsObject) {
      error = "this field takes a scene object; drop the \"component\"";
      return {};
    }
    const Type* type = componentTypeNamed(ref.component);
    if (!type) {
      error = "unknown component type " + quote(ref.component) +
              hint(ref.component, componentTypeNames());
      return {};
    }
    Component* c = object->getComponent(*type);
    if (!c) {
      error = "object " + quote(ref.object) + " has no " + type->name() + " (it has " +
              componentList(*object) + ")";
      return {};
    }
    if (!untyped && !c->type().derivesFrom(expected)) {
      error = "the " + c->type().name() + " of " + quote(ref.object) + " is no " + expected.name();
      return {};
    }
    return Value::ref(c);
  }
  if (untyped || wantsObject) return Value::ref(object);
  Component* c = object->getComponent(expected);
  if (!c) {
    error = "object " + quote(ref.object) + " has no " + expected.name() + " (it has " +
            componentList(*object) + ")";
    return {};
  }
  return Value::ref(c);
}

void SceneBuilder::checkCalls() {
  for (const Call& entry : calls_) {
    const PersistentCall& call = *entry.call;
    auto failed = [&](const std::string& sub) {
      const std::string key =
          entry.place.object + "|" + entry.place.component + "|" + entry.field + "." + sub;
      return std::find(failedFields_.begin(), failedFields_.end(), key) != failedFields_.end();
    };
    SceneObject* target = call.target.get();
    if (!target) {
      if (!failed("target"))
        report(entry.place, entry.field, "a call needs a \"target\" (the object to call)");
      continue;
    }
    const std::string targetPath = target->path();
    std::vector<Component*> candidates;
    if (!call.component.empty()) {
      const Type* type = componentTypeNamed(call.component);
      if (!type) {
        report(entry.place, entry.field + ".component",
               "unknown component type " + quote(call.component) +
                   hint(call.component, componentTypeNames()));
        continue;
      }
      for (auto& c : target->components())
        if (c->type().derivesFrom(*type)) candidates.push_back(c.get());
      if (candidates.empty()) {
        report(entry.place, entry.field + ".component",
               "object " + quote(targetPath) + " has no " + type->name() + " (it has " +
                   componentList(*target) + ")");
        continue;
      }
      candidates.resize(1);  // a named component type calls the first one only
    } else {
      for (auto& c : target->components()) candidates.push_back(c.get());
    }
    if (call.operation.empty()) {
      report(entry.place, entry.field, "a call needs an \"operation\" (the method to run)");
      continue;
    }
    const Member* method = nullptr;
    std::vector<std::string> operations;
    for (Component* c : candidates) {
      for (const Member* m : c->type().instanceMembers())
        if (m->isMethod() && !m->isStatic()) {
          operations.push_back(m->name());
          if (!method && m->name() == call.operation) method = m;
        }
    }
    if (!method) {
      report(
          entry.place, entry.field + ".operation",
          "no operation " + quote(call.operation) + " on " +
              (call.component.empty() ? "any component of " + quote(targetPath) : call.component) +
              hint(call.operation, operations));
      continue;
    }
    if (method->parameterType() && !call.argument.missing() &&
        !fits(*method->parameterType(), call.argument))
      report(entry.place, entry.field + ".argument",
             "operation " + quote(call.operation) + " takes an argument of type " +
                 method->parameterType()->name() + ", not " +
                 (call.argument.isText() ? "the text " + quote(call.argument.toString())
                                         : "a " + call.argument.type()->name()));
  }
}

}  // namespace engine::data
