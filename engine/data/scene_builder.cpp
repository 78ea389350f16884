/*
 * Turns the parsed JSON of a scene or template into objects of a Scene, and collects mistakes as
 * lines of text instead of stopping at the first one. Objects are created depth first, each with
 * its keys, components and children, while their paths and component ids are recorded. References
 * and persistent calls met on the way are queued, because they may point at something further down
 * the file. Once the whole document is built the references are written into their slots, and then
 * the calls are checked, which needs their targets filled in. A placed template is built by a
 * nested builder with its own names, and its object paths are then copied into the placing
 * builder.
 */
#include "engine/data/scene_builder.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/data/json_file.h"
#include "engine/data/scene_files.h"
#include "engine/data/wording.h"

namespace engine::data {

using namespace std::string_view_literals;

using reflect::Member;
using reflect::Type;
using reflect::TypeKind;
using reflect::Value;
using wording::hint;
using wording::joined;
using wording::quote;

namespace {

// These key lists feed the hints for unknown keys. What is accepted is decided by the branches of
// the functions that read each level, so a new key has to be added in both places.
const std::vector<std::string> objectKeys = {
    "name", "tag", "layer", "active", "position", "rotation", "scale", "components", "children"};
const std::vector<std::string> componentKeys = {"type", "id", "enabled", "fields"};
const std::vector<std::string> placementKeys = {"template",   "name",     "tag",      "layer",
                                                "active",     "position", "rotation", "scale",
                                                "components", "children", "overrides"};
const std::vector<std::string> overrideKeys = {"object",   "component", "enabled",   "fields",
                                               "tag",      "layer",     "active",    "position",
                                               "rotation", "scale",     "components"};
// Keys of an object that a placement or an override sets on an object of the instance.
bool isObjectKey(const std::string& key) {
  // Each key listed here needs a branch in objectKey(), which does the work. "name" is left out:
  // placeTemplate() renames the root itself, and an override that gives a name gets the unknown
  // key message.
  return key == "tag"sv || key == "layer"sv || key == "active"sv || key == "position"sv ||
         key == "rotation"sv || key == "scale"sv;
}

bool isComponentType(const Type& type) { return type.derivesFrom(reflect::typeOf<Component>()); }

// The component types a file can name, for hints.
std::vector<std::string> componentTypeNames() {
  std::vector<std::string> out;
  // The two base types and Transform are left out of the hints although componentTypeNamed() can
  // still find them. A file may name Transform in an override or a reference, but buildComponent()
  // refuses to add a second one.
  for (const Type* t : reflect::Registry::instance().types())
    if (isComponentType(*t) && t != &reflect::typeOf<Component>() &&
        t != &reflect::typeOf<Behaviour>() && t != &reflect::typeOf<Transform>())
      out.push_back(t->name());
  return out;
}

// Gives null both for a name nobody registered and for a registered type that is no component, so
// callers report the two cases alike.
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
      // A number that is not stored as an integer still fits if it has no fraction: 3.0 equals its
      // floor and passes, 3.5 has the floor 3 and does not.
      return d && *d == std::floor(*d);
    }
    case TypeKind::Float:
    case TypeKind::Double:
      return argument.isNumber();
    case TypeKind::Text:
      return argument.isText();
    case TypeKind::Enum: {
      // A value of the enum type itself fits. A plain integer fits when the enum has a name for
      // that number, so a number between or beyond the named ones is refused.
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
  // Holds the builder by reference and is created on the stack around a single read, so it must
  // not outlive that builder.
  Listener(SceneBuilder& builder, Place place) : builder_(builder), place_(std::move(place)) {}
  void problem(const std::string& field, const std::string& message) override {
    builder_.report(place_, field, message);
  }
  void reference(const Slot& slot, const Reference& reference, const std::string& field) override {
    // The target may stand later in the file, so nothing is looked up yet. The slot is kept until
    // resolveReferences(), and the memory it points into must not move or be resized before then.
    builder_.pending_.push_back(Pending{slot, reference, place_, field});
  }
  void recordFilled(const Value& record, const std::string& field) override {
    // Other kinds of record are ignored. The pointer refers to the call where it lies inside its
    // component, so that checkCalls() later sees the target which resolving the references has
    // written there.
    if (auto* call = record.as<PersistentCall>())
      builder_.calls_.push_back(Call{call, place_, field});
  }

 private:
  SceneBuilder& builder_;
  Place place_;
};

// The resources may be null. Plain objects build without them, but every placement of a template
// is then refused with a problem.
SceneBuilder::SceneBuilder(Scene& into, std::string file, const Resources* resources)
    : scene_(into), resources_(resources), file_(std::move(file)) {}

// Every problem is one line, whatever the names it quotes from the file hold.
void SceneBuilder::fileProblem(const std::string& message) {
  problems_.push_back(log::oneLine(file_ + ": " + message));
}

// Builds lines such as: main.json: object Hall/Lamp, component Light, field color: message, with
// the names quoted. With a component, the flag chooses the word "key" for things that stand beside
// "fields" rather than in it. Without a component the word is "key" in either case.
void SceneBuilder::report(const Place& place, const std::string& field, const std::string& message,
                          bool key) {
  std::string where = file_ + ": object " + quote(place.object);
  if (!place.component.empty()) where += ", component " + quote(place.component);
  if (!field.empty())
    where += (key || place.component.empty() ? ", key " : ", field ") + quote(field);
  problems_.push_back(log::oneLine(where + ": " + message));
  // checkCalls() rebuilds this same text, with the same separators and order, to find out whether
  // a field has failed already. Change both together.
  failedFields_.push_back(place.object + "|" + place.component + "|" + field);
}

void SceneBuilder::buildScene(const Json& document) {
  if (!document.is_object())
    return fileProblem("a scene file holds an object {\"objects\": [...]}, not " +
                       describeJson(document));
  // An unknown key is reported but does not stop the build, while a missing or malformed "objects"
  // ends it before any object is created.
  for (auto& [key, value] : document.items())
    if (key != "objects") fileProblem("unknown key " + quote(key) + hint(key, {"objects"}));
  if (!document.contains("objects"sv))
    return fileProblem("a scene file lists its root objects under \"objects\"");
  const Json& objects = document["objects"sv];
  if (!objects.is_array())
    return fileProblem("\"objects\" must be an array, got " + describeJson(objects));
  for (std::size_t i = 0; i < objects.size(); ++i) buildObject(objects[i], nullptr, "", i);
  // This has to wait until every root is built, since a reference may name an object or id from a
  // later one. The calls come after it because their targets are references too, and before this
  // step they would look missing.
  resolveReferences();
  checkCalls();
}

SceneObject* SceneBuilder::buildTemplate(const Json& document) {
  return buildTemplate(document, nullptr);
}

// The top level goes through buildObject() like any other object, so a template's root may itself
// be a placement of another template. The result is null when that root could not be made, with
// the reason among the problems.
SceneObject* SceneBuilder::buildTemplate(const Json& document, Transform* parent) {
  if (!document.is_object()) {
    fileProblem("a template file holds one object description, not " + describeJson(document));
    return nullptr;
  }
  if (document.contains("objects"sv)) {
    fileProblem(
        "a template holds one object: its top level is that object (name, components, children), "
        "not a list of \"objects\"");
    return nullptr;
  }
  SceneObject* root = buildObject(document, parent, "", 0);
  resolveReferences();
  checkCalls();
  return root;
}

// Gives null when the description is no JSON object or when a placement fails. Any other mistake,
// such as a bad name or an unknown component, is reported and the object is still created, so that
// one run shows as many problems as possible.
SceneObject* SceneBuilder::buildObject(const Json& json, Transform* parent,
                                       const std::string& parentPath, std::size_t index) {
  const std::string prefix = parentPath.empty() ? "" : parentPath + "/";
  // What an object without a usable name goes by.
  auto unnamed = [&] { return prefix + "#" + std::to_string(index); };
  if (!json.is_object()) {
    report({unnamed(), ""}, "", "expected an object description, got " + describeJson(json));
    return nullptr;
  }
  // A placement has its own rules for names and keys, so it branches off before an object is
  // created here.
  if (json.contains("template"sv)) return placeTemplate(json, parent, parentPath, index);
  std::string name;
  const auto nameKey = json.find("name"sv);
  if (nameKey == json.end()) {
    // Each of the three failing branches leaves the name empty, and the object is then created
    // without one.
    report({unnamed(), ""}, "", "an object needs a \"name\"");
  } else if (!nameKey->is_string() || nameKey->get_ref<const std::string&>().empty()) {
    report({unnamed(), ""}, "name",
           "expected a name that is not empty, got " + describeJson(*nameKey));
  } else if (nameKey->get_ref<const std::string&>().find('/') != std::string::npos) {
    report({prefix + nameKey->get_ref<const std::string&>(), ""}, "name",
           "a name cannot hold \"/\": it separates the names of a path");
  } else {
    name = nameKey->get_ref<const std::string&>();
  }
  // A refused name is not used for the path either. With the name "a/b" at index 1 under Root, the
  // name problem is told for Root/a/b, and later ones for Root/#1.
  const std::string path = name.empty() ? unnamed() : prefix + name;
  SceneObject& object = scene_.createObject(name, parent);
  // An object without a name is not recorded, so no path leads to it. Siblings of the same name
  // share one entry that lists them all, which lets a lookup refuse an ambiguous path instead of
  // picking one. The separate list holds each path once, in the order of creation, for hints.
  if (!name.empty()) {
    auto& same = byPath_[path];
    if (same.empty()) paths_.push_back(path);
    same.push_back(&object);
  }
  const Place place{path, ""};

  // The object's own keys first, then its components, then its children, whatever the order in
  // the file: creation order is then the same for the same content.
  for (auto& [key, value] : json.items()) {
    if (key == "name"sv || key == "components"sv || key == "children"sv) continue;
    objectKey(object, place, key, value);
  }
  if (json.contains("components"sv)) {
    const Json& components = json["components"sv];
    if (!components.is_array()) {
      report(place, "components",
             "expected an array of components, got " + describeJson(components));
    } else {
      for (std::size_t i = 0; i < components.size(); ++i)
        buildComponent(object, path, components[i], i);
    }
  }
  if (json.contains("children"sv)) {
    const Json& children = json["children"sv];
    if (!children.is_array()) {
      report(place, "children", "expected an array of objects, got " + describeJson(children));
    } else if (depth_ >= maxDepth && !children.empty()) {
      // Building recurses per level; a runaway file must not exhaust the stack.
      report(place, "children", "objects nest deeper than " + std::to_string(maxDepth) + " levels");
    } else {
      // Counts the levels of children open at the moment, and is taken back after the loop so that
      // siblings start from the same depth.
      ++depth_;
      for (std::size_t i = 0; i < children.size(); ++i)
        buildObject(children[i], &object.transform(), path, i);
      --depth_;
    }
  }
  return &object;
}

// Checks the template's name, builds the instance with a nested builder, renames its root, takes
// over its paths, and then applies the placement's own keys, components, children and overrides.
// Each step relies on the ones before it: the paths need the final name, and the overrides need
// the finished instance.
SceneObject* SceneBuilder::placeTemplate(const Json& json, Transform* parent,
                                         const std::string& parentPath, std::size_t index) {
  const std::string prefix = parentPath.empty() ? "" : parentPath + "/";
  const Json* nameKey = json.contains("name"sv) ? &json["name"sv] : nullptr;
  const bool named = nameKey && nameKey->is_string() && !nameKey->get<std::string>().empty();
  const Json& which = json["template"sv];
  // Until the template is built its root's name is unknown: an unnamed placement goes by the
  // template's name, which is what its root is usually called.
  const std::string shown = named ? nameKey->get<std::string>()
                            : which.is_string() && !which.get<std::string>().empty()
                                ? which.get<std::string>()
                                : "#" + std::to_string(index);
  const Place here{prefix + shown, ""};

  if (!which.is_string() || which.get<std::string>().empty()) {
    report(here, "template", "expected the name of a template, got " + describeJson(which));
    return nullptr;
  }
  const std::string templateName = which.get<std::string>();
  if (!resources_) {
    report(here, "template", "templates are placed only by files of a resource folder");
    return nullptr;
  }
  // The chain holds the templates being built right now, outermost first. If A places B and B
  // places A again, the chain is A, B when the second A is met, and the message shows A -> B -> A.
  // Without this check the building would not end.
  if (std::find(chain_.begin(), chain_.end(), templateName) != chain_.end()) {
    std::vector<std::string> loop = chain_;
    loop.push_back(templateName);
    report(here, "template",
           "template " + quote(templateName) + " places itself (" + joined(loop, " -> ") + ")");
    return nullptr;
  }
  // Bounds a long chain of different templates, which the check for loops does not catch. The
  // limit is reached when that many templates are already open.
  if (static_cast<int>(chain_.size()) >= maxNesting) {
    report(here, "template",
           "templates are placed inside each other more than " + std::to_string(maxNesting) +
               " levels deep");
    return nullptr;
  }
  // The name is checked before it becomes part of a file name.
  if (!validName(templateName)) {
    report(here, "template", "not a valid template name: " + quote(templateName));
    return nullptr;
  }
  const std::string file = fileOf(FileKind::Template, templateName);
  if (!resources_->present(file)) {
    report(here, "template",
           "unknown template " + quote(templateName) + " (there is no " + file + " in " +
               quote(resources_->root()) + ")" + hint(templateName, resources_->list("templates")));
    return nullptr;
  }
  std::string why;
  const auto text = resources_->readFile(file, &why, maxSceneFileBytes);
  std::vector<std::string> syntax;
  // Reading and parsing share one list of messages, so a file that cannot be read is told in the
  // same form as one with broken syntax. Only a missing document ends the placement.
  const auto document = text ? parseJsonText(*text, syntax) : std::nullopt;
  if (!text) syntax.push_back("the file cannot be read: " + why);
  for (const std::string& s : syntax)
    report(here, "template", "template " + quote(templateName) + ": " + file + ": " + s);
  if (!document) return nullptr;

  // The template is built in its own names; its problems are told as its file tells them.
  SceneBuilder inner(scene_, file, resources_);
  // The nested builder inherits the chain and the depth, so loops and runaway nesting are measured
  // across files and do not start again at zero in each template.
  inner.chain_ = chain_;
  inner.chain_.push_back(templateName);
  inner.depth_ = depth_;
  // By the time this returns, the template's references are resolved and its calls checked among
  // its own names. Nothing the placement adds below can be seen by them.
  SceneObject* root = inner.buildTemplate(*document, parent);
  // These lines already carry the template's file and the object inside it, so they are put behind
  // the placement's own place rather than going through report(). This comes before the test of
  // the root, so that a failed template still tells why.
  for (const std::string& p : inner.problems_)
    problems_.push_back(file_ + ": object " + quote(here.object) + ", template " +
                        quote(templateName) + ": " + p);
  if (!root) return nullptr;

  // Taken before the renaming below, because the nested builder's paths keep beginning with the
  // old name.
  const std::string rootPath = root->name();  // the instance's root in the template's names
  if (nameKey) {
    // A bad name is reported and the root keeps the name from the template, so the rest of the
    // placement is still read.
    if (!named)
      report(here, "name", "expected a name that is not empty, got " + describeJson(*nameKey));
    else if (nameKey->get<std::string>().find('/') != std::string::npos)
      report(here, "name", "a name cannot hold \"/\": it separates the names of a path");
    else
      root->name(nameKey->get<std::string>());
  }
  const std::string instancePath = prefix + root->name();
  // The instance's objects join this file's paths under the instance's name.
  for (const std::string& innerPath : inner.paths_) {
    // Swaps the root's name for the instance's path. If the template's root Lamp is placed as Left
    // under Hall, then Lamp/Bulb loses its first four characters and becomes Hall/Left/Bulb.
    const std::string path = instancePath + innerPath.substr(rootPath.size());
    auto& same = byPath_[path];
    if (same.empty()) paths_.push_back(path);
    const auto& objects = inner.byPath_.at(innerPath);
    // Added to what is there, not replacing it. Two placements of the same name under one parent
    // give two objects per path, and a reference to such a path is then reported as ambiguous.
    same.insert(same.end(), objects.begin(), objects.end());
  }

  const Place place{instancePath, ""};
  // Applied after the template has set its own values, so a key such as "position" given here
  // replaces the one from the template's file.
  for (auto& [key, value] : json.items()) {
    if (key == "template"sv || key == "name"sv || key == "components"sv || key == "children"sv ||
        key == "overrides"sv)
      continue;
    if (isObjectKey(key))
      objectKey(*root, place, key, value);
    else
      report(place, "", "unknown key " + quote(key) + hint(key, placementKeys));
  }
  if (json.contains("components"sv)) {
    const Json& components = json["components"sv];
    if (!components.is_array()) {
      report(place, "components",
             "expected an array of components to add, got " + describeJson(components));
    } else {
      // These are added to the components the template gave its root. To change one that exists, a
      // file uses "overrides".
      for (std::size_t i = 0; i < components.size(); ++i)
        buildComponent(*root, instancePath, components[i], i);
    }
  }
  if (json.contains("children"sv)) {
    const Json& children = json["children"sv];
    if (!children.is_array()) {
      report(place, "children", "expected an array of objects, got " + describeJson(children));
    } else if (depth_ >= maxDepth && !children.empty()) {
      report(place, "children", "objects nest deeper than " + std::to_string(maxDepth) + " levels");
    } else {
      ++depth_;
      // These children are built by this builder, not the nested one, so their references and ids
      // belong to the placing file.
      for (std::size_t i = 0; i < children.size(); ++i)
        buildObject(children[i], &root->transform(), instancePath, i);
      --depth_;
    }
  }
  if (json.contains("overrides"sv)) {
    const Json& overrides = json["overrides"sv];
    if (!overrides.is_array()) {
      report(place, "overrides", "expected an array of overrides, got " + describeJson(overrides));
    } else {
      // Overrides come last, so they also find components which the placement has just added to
      // the root. Their objects are looked up in the nested builder, so children added by the
      // placement cannot be reached this way.
      for (std::size_t i = 0; i < overrides.size(); ++i)
        applyOverride(inner, templateName, rootPath, instancePath, overrides[i], i);
    }
  }
  return root;
}

// Works with two names for the same object: the path in the template's names finds it, and the
// path under the instance is used in reports about it. Problems with the entry itself are told for
// the placement, under a field such as overrides[2].
void SceneBuilder::applyOverride(SceneBuilder& inner, const std::string& templateName,
                                 const std::string& rootPath, const std::string& instancePath,
                                 const Json& entry, std::size_t index) {
  const std::string field = "overrides[" + std::to_string(index) + "]";
  const Place placement{instancePath, ""};
  if (!entry.is_object())
    return report(placement, field,
                  "expected an override {\"object\": PATH, \"component\": TYPE, \"fields\": "
                  "{...}}, got " +
                      describeJson(entry));
  // Stays empty when the entry has no "object", which means the root of the instance, just as an
  // empty text does.
  std::string relative;
  if (entry.contains("object"sv)) {
    const Json& object = entry["object"sv];
    if (!object.is_string())
      return report(placement, field + ".object",
                    "expected the path of an object inside the template (\"\" for its root), got " +
                        describeJson(object));
    relative = object.get<std::string>();
  }
  // For the root Lamp and the entry's path Bulb this looks up Lamp/Bulb. The entry never spells
  // out the root's name.
  const std::string innerPath = relative.empty() ? rootPath : rootPath + "/" + relative;
  auto found = inner.byPath_.find(innerPath);
  if (found == inner.byPath_.end()) {
    std::vector<std::string> known;
    // Hints are given in the form an entry has to use, so the root is skipped, and the extra one
    // drops the slash: Lamp/Bulb is offered as Bulb.
    for (const std::string& p : inner.paths_)
      if (p.size() > rootPath.size()) known.push_back(p.substr(rootPath.size() + 1));
    return report(placement, field + ".object",
                  "template " + quote(templateName) + " has no object " + quote(relative) +
                      " (paths start below the template's root)" + hint(relative, known));
  }
  if (found->second.size() > 1)
    return report(placement, field + ".object",
                  "the path " + quote(relative) + " names " + std::to_string(found->second.size()) +
                      " objects of template " + quote(templateName));
  SceneObject& target = *found->second.front();
  const std::string targetPath = relative.empty() ? instancePath : instancePath + "/" + relative;
  const Place objectPlace{targetPath, ""};

  // The object's own keys are applied before the component is looked at, so they take effect even
  // if the component turns out to be unknown or absent.
  for (auto& [key, value] : entry.items()) {
    if (key == "object"sv || key == "component"sv || key == "enabled"sv || key == "fields"sv)
      continue;
    if (key == "components"sv) {
      if (!value.is_array()) {
        report(objectPlace, "components",
               "expected an array of components to add, got " + describeJson(value));
        continue;
      }
      for (std::size_t i = 0; i < value.size(); ++i)
        buildComponent(target, targetPath, value[i], i);
    } else if (isObjectKey(key)) {
      objectKey(target, objectPlace, key, value);
    } else {
      report(placement, field, "unknown key " + quote(key) + hint(key, overrideKeys));
    }
  }

  const bool setsComponent = entry.contains("fields"sv) || entry.contains("enabled"sv);
  // An entry that sets nothing but object keys or adds components is complete here.
  if (!entry.contains("component"sv)) {
    if (setsComponent)
      report(placement, field,
             "an override of \"fields\" or \"enabled\" names its \"component\" (a type name)");
    return;
  }
  const Json& typeJson = entry["component"sv];
  const std::string typeName = typeJson.is_string() ? typeJson.get<std::string>() : std::string();
  const Type* type = componentTypeNamed(typeName);
  if (!type)
    return report(objectPlace, field + ".component",
                  "unknown component type " +
                      (typeJson.is_string() ? quote(typeName) : describeJson(typeJson)) +
                      hint(typeName, componentTypeNames()));
  Component* component = nullptr;
  // Takes the first component that is of the named type or derives from it, so a base type's name
  // also finds a derived component. Further matches on the same object are left alone.
  for (auto& c : target.components())
    if (c->type().derivesFrom(*type)) {
      component = c.get();
      break;
    }
  if (!component)
    return report(objectPlace, field + ".component",
                  "object " + quote(relative.empty() ? rootPath : relative) + " of template " +
                      quote(templateName) + " has no " + type->name() + " (it has " +
                      componentList(target) + "); add one with \"components\"");

  const Place place{targetPath, type->name()};
  if (entry.contains("enabled"sv)) {
    const Json& enabled = entry["enabled"sv];
    if (enabled.is_boolean())
      component->enabled(enabled.get<bool>());
    else
      report(place, "enabled", "expected true or false, got " + describeJson(enabled), true);
  }
  if (!entry.contains("fields"sv)) return;
  const Json& fields = entry["fields"sv];
  if (!fields.is_object())
    return report(place, "fields", "expected an object of fields, got " + describeJson(fields),
                  true);
  // Two overrides of one field would read it twice; the second could resize a collection that
  // references of the first still point into.
  Json fresh = Json::object();
  for (auto& [key, value] : fields.items()) {
    const std::string seen = targetPath + "|" + type->name() + "|" + key;
    // The list lasts across the entries, so the first override of a field wins and a later one is
    // reported and dropped. The other fields of that later entry are still read.
    if (std::find(overridden_.begin(), overridden_.end(), seen) != overridden_.end()) {
      report(place, key, "this field is overridden twice in this placement's overrides");
      continue;
    }
    overridden_.push_back(seen);
    fresh[key] = value;
  }
  // The references in these fields are queued in this builder. An override can therefore point an
  // object of the instance at objects of the placing file, which the template's own file cannot
  // name.
  Listener listener(*this, place);
  readFields(Value::ref(component), fresh, listener);
}

// Applies a single key of an object, and is shared by plain objects, placements and overrides. A
// bad value is reported and leaves the matching setting as it was for the tag, the layer and the
// active state.
void SceneBuilder::objectKey(SceneObject& object, const Place& place, const std::string& key,
                             const Json& value) {
  Listener listener(*this, place);
  const Value transform = Value::ref(&object.transform());
  // Position and scale go through the same reader as component fields, so their problems reach the
  // builder through the listener. They set the local properties, which are relative to the parent.
  auto transformProperty = [&](const reflect::Member& property) {
    readInto(Slot{transform, &property, 0}, value, listener, key);
  };
  // Looked up once: members live as long as the program.
  static const reflect::Member& localPosition =
      reflect::typeOf<Transform>().instanceMember("localPosition");
  static const reflect::Member& localScale =
      reflect::typeOf<Transform>().instanceMember("localScale");
  if (key == "tag"sv) {
    if (!value.is_string() || value.get<std::string>().empty())
      return report(place, key, "expected a tag name, got " + describeJson(value));
    object.tag(value.get<std::string>());
  } else if (key == "layer"sv) {
    if (value.is_number_integer()) {
      const long long n = value.get<long long>();
      // The range is tested on the wide integer before the cast. A number like 4294967296 would
      // otherwise turn into 0 in a 32-bit int and pass for a valid layer.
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
        // Layers without a name are no use as a hint and are skipped.
        for (int i = 0; i < Layers::count; ++i)
          if (!Layers::name(i).empty()) known.push_back(Layers::name(i));
        return report(place, key, "unknown layer " + quote(name) + hint(name, known));
      }
      object.layer(n);
    } else {
      report(place, key, "expected a layer name or number, got " + describeJson(value));
    }
  } else if (key == "active"sv) {
    if (!value.is_boolean())
      return report(place, key, "expected true or false, got " + describeJson(value));
    object.setActive(value.get<bool>());
  } else if (key == "position"sv) {
    transformProperty(localPosition);
  } else if (key == "scale"sv) {
    transformProperty(localScale);
  } else if (key == "rotation"sv) {
    rotation(object, place, value);
  } else {
    // Reached by plain objects alone, since placements and overrides filter their keys with
    // isObjectKey() first and give hints from their own lists.
    report(place, "", "unknown key " + quote(key) + hint(key, objectKeys));
  }
}

// Euler degrees as [x, y, z] or {"x", "y", "z"}; a quaternion as [x, y, z, w] or an object with
// "w".
void SceneBuilder::rotation(SceneObject& object, const Place& place, const Json& value) {
  // The form decides the meaning: four numbers or a "w" make a quaternion, and three numbers or an
  // object without "w" are read as Euler degrees.
  const bool quaternion =
      (value.is_array() && value.size() == 4) || (value.is_object() && value.contains("w"sv));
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
    // Naming the four numbers lets both forms share one reader. The file's order ends with w,
    // while the glm constructor below takes w first: [0, 0.7071, 0, 0.7071] gives y and w 0.7071,
    // a quarter turn about y.
    for (std::size_t i = 0; i < 4; ++i) fields[names[i]] = value[i];
  } else {
    fields = value;
  }
  // Read into a separate value that starts as the identity, so a mistake halfway through cannot
  // leave the object with a half-written rotation.
  const Value box = Value::copyOf(glm::quat(1, 0, 0, 0));
  const std::size_t before = problems_.size();
  Listener listener(*this, place);
  readFields(box, fields, listener, "rotation");
  // The listener adds to the same list of problems, so a changed count means that the read has
  // failed and already been reported.
  if (problems_.size() != before) return;
  const glm::quat q = *box.as<glm::quat>();
  // The dot product is the squared length, so the limit of 1e-12 refuses quaternions shorter than
  // about 1e-6, which give no usable direction.
  if (glm::dot(q, q) < 1e-12f)
    return report(place, "rotation", "a quaternion of length zero is no rotation");
  object.transform().localRotation(q);
}

// Adds one component to an object and reads its keys. Problems found before the component exists
// are told for the object, under a field such as components[1], and later ones for the component.
// A mistake in one key does not remove the component.
void SceneBuilder::buildComponent(SceneObject& object, const std::string& path, const Json& json,
                                  std::size_t index) {
  const Place objectPlace{path, ""};
  const std::string field = "components[" + std::to_string(index) + "]";
  if (!json.is_object())
    return report(
        objectPlace, field,
        "expected a component {\"type\": ..., \"fields\": {...}}, got " + describeJson(json));
  if (!json.contains("type"sv) || !json["type"sv].is_string())
    return report(objectPlace, field, "a component needs a \"type\" (its registered type name)");
  const std::string typeName = json["type"sv].get<std::string>();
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
    if (key == "type"sv) continue;
    if (key == "enabled"sv) {
      if (!value.is_boolean()) {
        report(place, key, "expected true or false, got " + describeJson(value), true);
        continue;
      }
      component->enabled(value.get<bool>());
    } else if (key == "id"sv) {
      if (!value.is_string() || value.get<std::string>().empty()) {
        report(place, key, "expected an id text, got " + describeJson(value), true);
        continue;
      }
      const std::string id = value.get<std::string>();
      // An id that is taken stays with its first component, and emplace returns that entry for the
      // message. Ids are kept per builder and are not handed on from a nested one, so a template
      // with ids can be placed several times without a clash.
      auto [it, fresh] = ids_.emplace(id, Identified{component, path});
      if (!fresh)
        report(place, key,
               "the id " + quote(id) + " is given already, to component " +
                   quote(it->second.component->type().name()) + " of object " +
                   quote(it->second.object),
               true);
    } else if (key == "fields"sv) {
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

// Looks up each queued reference now that all paths and ids are known. One that fails is reported
// at the place where it was read, nothing is written to its slot, and the rest go on.
void SceneBuilder::resolveReferences() {
  for (Pending& p : pending_) {
    std::string error;
    Value target = resolve(p.reference, p.slot.type(), error);
    if (!error.empty()) {
      report(p.place, p.field, error);
      continue;
    }
    try {
      // The write may throw. It is caught for each reference, so that one refused value becomes a
      // problem line and does not end the build.
      p.slot.write(target);
    } catch (const std::exception& e) {
      report(p.place, p.field, e.what());
    }
  }
}

// Finds what a reference means for the type its slot expects. An id takes precedence over an
// object path. Success is told by the error staying empty, and callers have to test that rather
// than the returned value.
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
    // Ids are given to components alone, so a field for a scene object cannot be filled by one.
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
  // Two children named Bolt under Door share the path Door/Bolt. Neither is preferred, since a
  // silent choice would depend on their order in the file.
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
    // Tests the component that was found, not the type the file named. Naming a base type
    // therefore works as long as the actual component suits the field.
    if (!untyped && !c->type().derivesFrom(expected)) {
      error = "the " + c->type().name() + " of " + quote(ref.object) + " is no " + expected.name();
      return {};
    }
    return Value::ref(c);
  }
  // A bare object path means the object itself when the slot takes an object or anything at all.
  if (untyped || wantsObject) return Value::ref(object);
  // For a slot of a component type, a bare path means the component of that type on the object, so
  // a file need not name the type again.
  Component* c = object->getComponent(expected);
  if (!c) {
    error = "object " + quote(ref.object) + " has no " + expected.name() + " (it has " +
            componentList(*object) + ")";
    return {};
  }
  return Value::ref(c);
}

// Checks each recorded call against the components of its target, without changing either. Each
// call gets at most one problem here, since every failing check moves on to the next call.
void SceneBuilder::checkCalls() {
  for (const Call& entry : calls_) {
    const PersistentCall& call = *entry.call;
    // Tells whether a part of this call has been reported before. For the call onUse[0] it looks
    // for a failed field onUse[0].target, so that a target which could not be resolved is not
    // reported a second time as missing.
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
      // Without a component type, the components are searched in the object's order.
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
          // Collected even after a match is found, but used just for the hint when there is none.
          // Static methods and plain fields cannot be called this way and are left out.
          operations.push_back(m->name());
          // The first method of that name counts, and the argument plays no part in the choice.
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
    // The argument is compared when the operation takes a parameter and the file has stored a
    // value. A call without a stored argument passes this check.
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
