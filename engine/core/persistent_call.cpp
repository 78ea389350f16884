/*
 * Turns a call stored as names into method calls on the target's components. Both forms of
 * invoke() end in the one that takes a value, which resolves the target, asks ChainedCall for
 * leave and then tries the components in order. describe() supplies the wording that names the
 * call in the log.
 */
#include "engine/core/persistent_call.h"

#include "engine/core/call_chain.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace engine {

std::string PersistentCall::describe() const {
  const SceneObject* t = target.get();
  return (t ? t->path() : std::string("(missing)")) + "." + (component.empty() ? "*" : component) + "." + operation;
}

bool PersistentCall::invoke() const { return invoke(argument); }

bool PersistentCall::invoke(const reflect::Value& value) const {
  SceneObject* t = target.get();
  if (!t) {
    log::error("call " + describe() + ": its target scene object is missing");
    return false;
  }
  ChainedCall chained(t, operation);
  if (!chained.allowed([&] { return "call " + describe(); })) return false;
  bool ran = false;
  bool matched = false;
  // A snapshot: the operation may add or remove components.
  std::vector<Handle<Component>> components;
  for (auto& c : t->components()) components.emplace_back(c.get());
  for (auto& h : components) {
    Component* c = h.get();
    // An earlier operation in this loop may have destroyed the component.
    if (!c) continue;
    if (!component.empty() && c->type().name() != component) {
      bool derived = false;
      // A base type's name matches too, so a call bound to a base reaches components derived from
      // it.
      for (const reflect::Type* b = c->type().base(); b && !derived; b = b->base()) derived = b->name() == component;
      if (!derived) continue;
    }
    matched = true;
    const reflect::Member* method = nullptr;
    // Members of that name that are not methods are passed over; the first method found is taken.
    for (const reflect::Member* m : c->type().instanceLookup(operation))
      if (m->isMethod()) {
        method = m;
        break;
      }
    if (!method) continue;
    try {
      if (method->parameterCount() == 1) {
        method->call(reflect::Value::ref(c), &value);
      } else {
        method->call(reflect::Value::ref(c));
      }
      ran = true;
    } catch (const std::exception& e) {
      log::error("call " + describe() + " failed: " + e.what());
      return false;
    }
    // With a component named, the first match that has the operation ends the search; with none
    // named, the loop goes on to the rest.
    if (!component.empty()) break;
  }
  if (!ran)
    log::error("call " + describe() + ": " +
               (matched ? "no such operation" : "the target has no component " + component));
  return ran;
}

}  // namespace engine
