/*
 * Builds an input action asset from JSON text and answers lookups on it afterwards. fromJson
 * parses the text and walks maps, actions, bindings and control schemes, each through a Reader
 * that carries its place in the definition for error messages. Anything wrong is thrown as an
 * ActionAssetError, so a caller gets a whole asset or none. addMap takes ownership of each map and
 * also enters its actions and bindings in flat lists for the whole asset. Lookups, binding masks
 * and device limits work on those lists.
 */
#include "engine/input/action_asset.h"

#include <algorithm>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/input/name_match.h"

namespace engine::input {
namespace {

using json = nlohmann::json;

// Reads one object of the definition, knowing where it is for messages.
class Reader {
 public:
  // Keeps a reference to the JSON object, not a copy, so the parsed document must outlive the
  // reader. In fromJson the local root does.
  Reader(const json& object, std::string where) : object_(object), where_(std::move(where)) {}

  [[noreturn]] void fail(const std::string& why) const { throw ActionAssetError(where_ + ": " + why); }

  // Called before the other reads, so that something other than an object is reported as such and
  // not as a missing key. The message lists the known keys to help with a misspelt one.
  void onlyKeys(std::initializer_list<const char*> known) const {
    if (!object_.is_object()) fail("expected an object");
    for (const auto& item : object_.items()) {
      // Not a structured binding: clang 14 cannot capture one in the lambda below.
      const std::string& key = item.key();
      if (std::none_of(known.begin(), known.end(), [&](const char* k) { return key == k; })) {
        std::string list;
        for (const char* k : known) list += (list.empty() ? "" : ", ") + std::string(k);
        fail("unknown key \"" + key + "\" (known: " + list + ")");
      }
    }
  }

  // An absent key and a null both read as an empty text. "required" refuses just those two; a
  // present but empty string passes, so callers that need content test for it themselves.
  std::string text(const char* key, bool required = false) const {
    auto it = object_.find(key);
    if (it == object_.end() || it->is_null()) {
      if (required) fail(std::string("missing \"") + key + "\"");
      return {};
    }
    if (!it->is_string()) fail(std::string("\"") + key + "\" must be a text");
    return it->get<std::string>();
  }

  bool flag(const char* key) const {
    auto it = object_.find(key);
    if (it == object_.end() || it->is_null()) return false;
    if (!it->is_boolean()) fail(std::string("\"") + key + "\" must be true or false");
    return it->get<bool>();
  }

  const json& list(const char* key) const {
    // Static, because the function returns a reference and an absent list still needs an object
    // that outlives the call.
    static const json empty = json::array();
    auto it = object_.find(key);
    if (it == object_.end() || it->is_null()) return empty;
    if (!it->is_array()) fail(std::string("\"") + key + "\" must be a list");
    return *it;
  }

  // Extends the place by list, index and, where there is one, name: under "pad", the first map
  // "walk" becomes: pad: maps[0] "walk". The name has not been validated yet, so its type is
  // tested here and an unusable one is left out.
  Reader child(const json& object, const char* listName, std::size_t index) const {
    std::string where = where_ + ": " + listName + "[" + std::to_string(index) + "]";
    if (object.is_object()) {
      auto name = object.find("name");
      if (name != object.end() && name->is_string() && !name->get<std::string>().empty())
        where += " \"" + name->get<std::string>() + "\"";
    }
    return Reader(object, where);
  }

  const std::string& where() const { return where_; }

 private:
  const json& object_;
  std::string where_;
};

// "interactions" is an allowed key but is not read here; readMap collects it and hands it down to
// the bindings. Processors are refused only when the text is not empty.
std::unique_ptr<InputAction> readAction(const Reader& r) {
  r.onlyKeys({"name", "type", "id", "expectedControlType", "processors", "interactions", "initialStateCheck"});
  std::string name = r.text("name", true);
  if (name.empty()) r.fail("\"name\" must not be empty");
  std::string typeText = r.text("type", true);
  InputAction::Type type;
  if (typeText == "Value") {
    type = InputAction::Type::Value;
  } else if (typeText == "Button") {
    type = InputAction::Type::Button;
  } else {
    r.fail("unknown type \"" + typeText + "\" (known: Value, Button)");
  }
  if (!r.text("processors").empty()) r.fail("processors are not supported");
  // The constructor's own complaint is rethrown with the place of the action in front.
  try {
    return std::make_unique<InputAction>(name, type, r.text("expectedControlType"), r.flag("initialStateCheck"),
                                         r.text("id"));
  } catch (const std::invalid_argument& e) {
    r.fail(e.what());
  }
}

// "path" and "action" have to be present but may be empty here. Rules between bindings, such as
// the order of composites and parts, are left to readMap.
InputBinding readBinding(const Reader& r) {
  r.onlyKeys({"name", "id", "path", "interactions", "processors", "groups", "action", "isComposite",
              "isPartOfComposite"});
  InputBinding b;
  b.name = r.text("name");
  b.id = r.text("id");
  b.path = r.text("path", true);
  b.interactions = r.text("interactions");
  b.processors = r.text("processors");
  b.groups = r.text("groups");
  b.action = r.text("action", true);
  b.isComposite = r.flag("isComposite");
  b.isPartOfComposite = r.flag("isPartOfComposite");
  return b;
}

std::unique_ptr<ActionMap> readMap(const Reader& r) {
  r.onlyKeys({"name", "id", "actions", "bindings"});
  std::string name = r.text("name", true);
  if (name.empty()) r.fail("\"name\" must not be empty");
  auto map = std::make_unique<ActionMap>(name, r.text("id"));
  // Runs parallel to the map's actions: entry k belongs to action k. A refused action throws out
  // of the whole function, so the two lists cannot drift apart.
  std::vector<std::string> actionInteractions;
  const json& actions = r.list("actions");
  for (std::size_t i = 0; i < actions.size(); ++i) {
    Reader a = r.child(actions[i], "actions", i);
    auto action = readAction(a);
    actionInteractions.push_back(a.text("interactions"));
    try {
      map->addAction(std::move(action));
    } catch (const std::invalid_argument& e) {
      a.fail(e.what());
    }
  }
  const json& bindings = r.list("bindings");
  // The composite whose parts are being read: its head's reader, and the parts still missing.
  std::optional<Reader> composite;
  std::string compositeAction;
  std::vector<std::string> missing;
  // Throws at the place of the composite's head, not of the binding that happened to end it.
  // Without an open composite it does nothing.
  auto closeComposite = [&] {
    if (composite && !missing.empty()) {
      std::string list;
      for (const auto& m : missing) list += (list.empty() ? "" : ", ") + m;
      composite->fail("the composite has no part " + list + " (its parts follow it, each with \"isPartOfComposite\")");
    }
    composite.reset();
  };
  for (std::size_t i = 0; i < bindings.size(); ++i) {
    Reader b = r.child(bindings[i], "bindings", i);
    InputBinding binding = readBinding(b);
    if (binding.isComposite && binding.isPartOfComposite) b.fail("a binding is a composite or a part of one, not both");
    if (binding.isPartOfComposite) {
      if (!composite) b.fail("a part of a composite follows its composite binding (one with \"isComposite\")");
      // The action is compared without regard to case, so a part for "move" fits a composite for
      // "Move".
      if (!detail::equalsIgnoringCase(binding.action, compositeAction))
        b.fail("a part is for the action of its composite, \"" + compositeAction + "\", not \"" + binding.action + "\"");
      // Each part crosses its name off. If the head needs "up" and "down" and only an "Up" part
      // follows, "down" is left and closeComposite reports it. A repeated name removes nothing
      // more and is no error here.
      std::erase_if(missing, [&](const std::string& m) { return detail::equalsIgnoringCase(m, binding.name); });
    } else {
      // Any binding that is not a part ends the open composite, so a composite's parts must follow
      // it without a break.
      closeComposite();
      if (binding.isComposite) {
        try {
          // A composite's path tells which parts it needs; a path that partNames refuses is
          // reported at this binding.
          missing = BoundControl::partNames(binding.path);
        } catch (const std::invalid_argument& e) {
          b.fail(e.what());
        }
        composite.emplace(b);
        compositeAction = binding.action;
      }
    }
    // A binding's own interactions replace those of its action and are not added to them. Without
    // any, it takes the action's, composite heads and parts included. This has to happen before
    // addBinding, so that the map receives the finished binding.
    if (binding.interactions.empty()) {
      const auto& all = map->actions();
      for (std::size_t k = 0; k < all.size(); ++k)
        if (detail::namesThis(binding.action, all[k]->name(), all[k]->id())) binding.interactions = actionInteractions[k];
    }
    try {
      map->addBinding(binding);
    } catch (const std::invalid_argument& e) {
      b.fail(e.what());
    }
  }
  // The last composite in the list has no later binding to close it, so its parts are checked
  // here.
  closeComposite();
  return map;
}

}  // namespace

ActionAsset::ActionAsset(std::string name) : name_(std::move(name)) {}

// Disables the maps while they still exist, since the members are destroyed after this body.
ActionAsset::~ActionAsset() { disable(); }

std::unique_ptr<ActionAsset> ActionAsset::fromJson(std::string_view text) {
  json root;
  try {
    root = json::parse(text.begin(), text.end());
  } catch (const json::parse_error& e) {
    throw ActionAssetError(std::string("action definition is not valid JSON: ") + e.what());
  }
  std::string where = "action definition";
  // The name serves as the place in messages before it has been validated, hence the type test.
  // Otherwise the general wording stays, and the reads below report the bad name.
  if (root.is_object() && root.contains("name") && root["name"].is_string())
    where = root["name"].get<std::string>();
  Reader r(root, where);
  r.onlyKeys({"name", "maps", "controlSchemes"});
  auto asset = std::make_unique<ActionAsset>(r.text("name", true));
  const json& maps = r.list("maps");
  for (std::size_t i = 0; i < maps.size(); ++i) {
    Reader m = r.child(maps[i], "maps", i);
    auto map = readMap(m);
    // Tested before adding, because addMap itself does not look for duplicates.
    if (asset->findMap(map->name())) m.fail("a second map named \"" + map->name() + "\"");
    asset->addMap(std::move(map));
  }
  const json& schemes = r.list("controlSchemes");
  for (std::size_t i = 0; i < schemes.size(); ++i) {
    Reader s = r.child(schemes[i], "controlSchemes", i);
    s.onlyKeys({"name", "bindingGroup", "devices"});
    // Of a scheme only the name is kept; "bindingGroup" and "devices" are accepted as keys but not
    // read.
    asset->addControlScheme(s.text("name", true));
  }
  return asset;
}

// The back pointer is set before the refresh, so that an action can reach the asset through its
// map by then. The flat lists take what the map holds at this moment; this function does not pick
// up actions or bindings added to the map later.
ActionMap& ActionAsset::addMap(std::unique_ptr<ActionMap> map) {
  map->asset_ = this;
  for (auto* a : map->actions()) {
    actions_.push_back(a);
    a->refreshBindings();
  }
  for (std::size_t i = 0; i < map->bindings().size(); ++i) {
    bindings_.push_back(map->bindings()[i]);
    // Kept in step with bindings_: the same index gives a binding and the action that owns it,
    // which findBinding relies on.
    bindingOwners_.push_back(&map->bindingOwner(i));
  }
  // The raw pointer has to be taken before the move, which leaves map empty. It stays valid
  // because the map itself does not move when maps_ grows.
  mapView_.push_back(map.get());
  maps_.push_back(std::move(map));
  return *mapView_.back();
}

// The first match in the order of adding wins. Without throwIfNotFound a miss gives nullptr.
ActionMap* ActionAsset::findMap(std::string_view nameOrId, bool throwIfNotFound) const {
  for (auto* m : mapView_)
    if (detail::namesThis(nameOrId, m->name(), m->id())) return m;
  if (throwIfNotFound) {
    std::string known;
    for (auto* m : mapView_) known += (known.empty() ? "" : ", ") + m->name();
    throw std::out_of_range("no action map \"" + std::string(nameOrId) + "\" in asset \"" + name_ +
                            "\" (known: " + known + ")");
  }
  return nullptr;
}

// "walk/jump" is split at the first slash and looks for "jump" in the map "walk" only. A name
// without a slash is tried on the actions of all maps in the order of adding, and the first match
// wins, so a name shared by two maps needs the longer form. An unknown map ends in the same error
// as an unknown action.
InputAction* ActionAsset::findAction(std::string_view nameOrId, bool throwIfNotFound) const {
  InputAction* found = nullptr;
  auto slash = nameOrId.find('/');
  if (slash != std::string_view::npos) {
    if (ActionMap* map = findMap(nameOrId.substr(0, slash))) found = map->findAction(nameOrId.substr(slash + 1));
  } else {
    for (auto* a : actions_)
      if (detail::namesThis(nameOrId, a->name(), a->id())) {
        found = a;
        break;
      }
  }
  if (!found && throwIfNotFound) {
    std::string known;
    for (auto* a : actions_) known += (known.empty() ? "" : ", ") + a->actionMap()->name() + "/" + a->name();
    throw std::out_of_range("no action \"" + std::string(nameOrId) + "\" in asset \"" + name_ + "\" (known: " +
                            known + ")");
  }
  return found;
}

// Compares addresses: another action with the same name does not count.
bool ActionAsset::contains(const InputAction& action) const {
  return std::find(actions_.begin(), actions_.end(), &action) != actions_.end();
}

// The index counts through the whole asset, not one map. If the first map has 3 bindings and the
// first match is the second binding of the next map, the result is 4. On a miss it returns -1 and
// sets action to null, so the caller's old pointer never remains.
int ActionAsset::findBinding(const InputBinding& mask, InputAction*& action) const {
  for (std::size_t i = 0; i < bindings_.size(); ++i) {
    if (mask.matches(bindings_[i])) {
      action = bindingOwners_[i];
      return static_cast<int>(i);
    }
  }
  action = nullptr;
  return -1;
}

// Stored before the refresh, so that the actions are refreshed with the new mask in place; nullopt
// removes the mask.
void ActionAsset::bindingMask(std::optional<InputBinding> mask) {
  bindingMask_ = std::move(mask);
  refresh();
}

void ActionAsset::devices(std::optional<std::vector<DeviceKind>> devices) {
  devices_ = std::move(devices);
  refresh();
}

void ActionAsset::refresh() {
  for (auto* a : actions_) a->refreshBindings();
}

void ActionAsset::enable() {
  for (auto* m : mapView_) m->enable();
}

void ActionAsset::disable() {
  for (auto* m : mapView_) m->disable();
}

// True as soon as one action is enabled, even if the others are not; an asset without actions is
// not enabled.
bool ActionAsset::enabled() const {
  return std::any_of(actions_.begin(), actions_.end(), [](auto* a) { return a->enabled(); });
}

}  // namespace engine::input
