// An action map: a named, ordered set of actions that are enabled and disabled together.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_action.h"

namespace engine::input {

class ActionAsset;

class ActionMap {
 public:
  explicit ActionMap(std::string name, std::string id = "");
  ActionMap(const ActionMap&) = delete;
  ActionMap& operator=(const ActionMap&) = delete;

  const std::string& name() const { return name_; }
  const std::string& id() const { return id_; }
  ActionAsset* asset() const { return asset_; }

  // Adds an action (owned by the map, at a stable address); names must be unique in the map
  // (std::invalid_argument otherwise).
  InputAction& addAction(std::unique_ptr<InputAction> action);
  const std::vector<InputAction*>& actions() const { return view_; }

  // Adds a binding to the action that `binding.action` names (by name or id); throws
  // std::invalid_argument when there is none or the action rejects the binding.
  void addBinding(const InputBinding& binding);
  // The map's bindings in the order they were added, and the action owning each.
  const std::vector<InputBinding>& bindings() const { return bindings_; }
  InputAction& bindingOwner(std::size_t i) const { return *owners_[i]; }

  // By name (without case) or by id (with or without braces); nullptr if none, or, with
  // `throwIfNotFound`, std::out_of_range naming the known actions.
  InputAction* findAction(std::string_view nameOrId, bool throwIfNotFound = false) const;

  void enable();
  void disable();
  // Whether any of its actions is enabled.
  bool enabled() const;

 private:
  friend class ActionAsset;
  std::string name_;
  std::string id_;
  ActionAsset* asset_ = nullptr;
  std::vector<std::unique_ptr<InputAction>> actions_;
  std::vector<InputAction*> view_;
  std::vector<InputBinding> bindings_;
  std::vector<InputAction*> owners_;
};

namespace detail {
// Whether `nameOrId` names something called `name` (without case) or with id `id` (braces optional).
bool namesThis(std::string_view nameOrId, const std::string& name, const std::string& id);
}  // namespace detail

}  // namespace engine::input
