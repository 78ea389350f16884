// An action asset: the action maps of one textual definition, enabled and disabled together,
// with a binding mask and a device restriction that apply to all its bindings.
//
// The definition is JSON:
//   { "name": "InputCtrl",
//     "maps": [ { "name": "Player", "id": "...",
//                 "actions": [ { "name": "Move", "type": "Value", "id": "...",
//                                "expectedControlType": "Vector2", "processors": "",
//                                "interactions": "", "initialStateCheck": true } ],
//                 "bindings": [ { "name": "", "id": "...", "path": "<Gamepad>/leftStick",
//                                 "interactions": "", "processors": "", "groups": "",
//                                 "action": "Move", "isComposite": false,
//                                 "isPartOfComposite": false } ] } ],
//     "controlSchemes": [ { "name": "..." } ] }
// "name" is required everywhere, as are an action's "type" ("Value" or "Button") and a binding's
// "path" and "action"; the rest may be left out. Unknown keys are errors, so that a misspelt key
// is not silently ignored. An action's own "interactions" apply to its bindings that have none.
//
// A composite binding is its head ("isComposite": true, "path": "2DVector") followed directly by
// every one of its parts ("isPartOfComposite": true, "name": "up", "path": "<Keyboard>/w"), all
// for the same action (see InputBinding):
//   { "name": "WASD", "path": "2DVector", "action": "Move", "isComposite": true },
//   { "name": "up", "path": "<Keyboard>/w", "action": "Move", "isPartOfComposite": true }, ...
#pragma once

#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/action_map.h"
#include "engine/input/control_path.h"

namespace engine::input {

// A definition that cannot be built; the message says where ("InputCtrl: maps[0] \"Player\":
// actions[2] \"F\": ...") and what is wrong.
class ActionAssetError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ActionAsset {
 public:
  explicit ActionAsset(std::string name);
  // Disables its actions first, so that no action system keeps them.
  ~ActionAsset();
  ActionAsset(const ActionAsset&) = delete;
  ActionAsset& operator=(const ActionAsset&) = delete;

  // Builds an asset from its definition; throws ActionAssetError.
  static std::unique_ptr<ActionAsset> fromJson(std::string_view text);

  const std::string& name() const { return name_; }

  // Adds a complete map (its actions and bindings are taken as they are now).
  ActionMap& addMap(std::unique_ptr<ActionMap> map);
  const std::vector<ActionMap*>& maps() const { return mapView_; }
  ActionMap* findMap(std::string_view nameOrId, bool throwIfNotFound = false) const;

  // "map/action", an action's name (the first map that has it), or an action's id. nullptr if
  // none, or, with `throwIfNotFound`, std::out_of_range.
  InputAction* findAction(std::string_view nameOrId, bool throwIfNotFound = false) const;
  bool contains(const InputAction& action) const;
  // Every action, map by map in map order.
  const std::vector<InputAction*>& actions() const { return actions_; }
  auto begin() const { return actions_.begin(); }
  auto end() const { return actions_.end(); }

  // Every binding, map by map in definition order.
  const std::vector<InputBinding>& bindings() const { return bindings_; }
  // The index in bindings() of the first binding that `mask` matches, with its action in
  // `action`; -1 (and nullptr) when none matches.
  int findBinding(const InputBinding& mask, InputAction*& action) const;

  const std::vector<std::string>& controlSchemes() const { return controlSchemes_; }
  void addControlScheme(std::string name) { controlSchemes_.push_back(std::move(name)); }

  // When set, only bindings that the mask matches drive their actions.
  const std::optional<InputBinding>& bindingMask() const { return bindingMask_; }
  void bindingMask(std::optional<InputBinding> mask);
  // When set, only bindings to controls of these devices drive their actions.
  const std::optional<std::vector<DeviceKind>>& devices() const { return devices_; }
  void devices(std::optional<std::vector<DeviceKind>> devices);

  // All maps.
  void enable();
  void disable();
  // Whether any action is enabled.
  bool enabled() const;

 private:
  void refresh();

  std::string name_;
  std::vector<std::unique_ptr<ActionMap>> maps_;
  std::vector<ActionMap*> mapView_;
  std::vector<InputAction*> actions_;
  std::vector<InputBinding> bindings_;
  std::vector<InputAction*> bindingOwners_;
  std::vector<std::string> controlSchemes_;
  std::optional<InputBinding> bindingMask_;
  std::optional<std::vector<DeviceKind>> devices_;
};

}  // namespace engine::input
