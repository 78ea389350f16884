/*
 * Keeps a map's actions and bindings and finds actions by name or id. Actions must be added before
 * the bindings that name them, because addBinding() looks up the owner at once and hands it the
 * binding. The map owns its actions, and the raw pointers in `view_` and `owners_` refer to them.
 */
#include "engine/input/action_map.h"

#include <stdexcept>

#include "engine/input/name_match.h"

namespace engine::input {

namespace detail {

bool namesThis(std::string_view nameOrId, const std::string& name, const std::string& id) {
  if (equalsIgnoringCase(nameOrId, name)) return true;
  // Without this, "" or "{}" would match anything that has no id, since both come down to an empty
  // text.
  if (id.empty()) return false;
  std::string_view bare = nameOrId;
  if (bare.size() >= 2 && bare.front() == '{' && bare.back() == '}') bare = bare.substr(1, bare.size() - 2);
  return equalsIgnoringCase(bare, id);
}

}  // namespace detail

ActionMap::ActionMap(std::string name, std::string id) : name_(std::move(name)), id_(std::move(id)) {}

InputAction& ActionMap::addAction(std::unique_ptr<InputAction> action) {
  for (auto* a : view_)
    if (detail::equalsIgnoringCase(a->name(), action->name()))
      throw std::invalid_argument("map \"" + name_ + "\" already has an action named \"" + action->name() + "\"");
  // The action learns its map before it refreshes its bindings. The raw pointer goes into `view_`
  // before the move below empties `action`.
  action->map_ = this;
  action->refreshBindings();
  view_.push_back(action.get());
  actions_.push_back(std::move(action));
  return *view_.back();
}

void ActionMap::addBinding(const InputBinding& binding) {
  InputAction* owner = findAction(binding.action);
  if (!owner) {
    std::string known;
    for (auto* a : view_) known += (known.empty() ? "" : ", ") + a->name();
    throw std::invalid_argument("binding \"" + binding.path + "\" is for action \"" + binding.action +
                                "\", which map \"" + name_ + "\" does not have (known: " + known + ")");
  }
  // The owner goes first because it may reject the binding by throwing; `bindings_` and `owners_`
  // then stay the same length, as bindingOwner() needs.
  owner->addBinding(binding);
  bindings_.push_back(binding);
  owners_.push_back(owner);
}

InputAction* ActionMap::findAction(std::string_view nameOrId, bool throwIfNotFound) const {
  for (auto* a : view_)
    if (detail::namesThis(nameOrId, a->name(), a->id())) return a;
  if (throwIfNotFound) {
    std::string known;
    for (auto* a : view_) known += (known.empty() ? "" : ", ") + a->name();
    throw std::out_of_range("no action \"" + std::string(nameOrId) + "\" in map \"" + name_ + "\" (known: " + known +
                            ")");
  }
  return nullptr;
}

void ActionMap::enable() {
  for (auto* a : view_) a->enable();
}

void ActionMap::disable() {
  for (auto* a : view_) a->disable();
}

bool ActionMap::enabled() const {
  for (auto* a : view_)
    if (a->enabled()) return true;
  return false;
}

}  // namespace engine::input
