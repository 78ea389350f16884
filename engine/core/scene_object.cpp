/*
 * Keeps an object's components, carries changes of activity down its hierarchy and delivers
 * messages by name. Each object owns its components, the Transform first, while parents and
 * children are reached through the transforms. Component calls for activity run only in a live
 * scene; before that, flags and components are merely recorded. Calls into components can change
 * the object being walked, so the loops here use indexes or handles where they make such calls.
 */
#include "engine/core/scene_object.h"

#include "engine/core/call_chain.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace engine {

// The Transform is made here and not through addComponent, which refuses the type. hierarchyEdited
// comes last because it uses `transform_`.
SceneObject::SceneObject(Scene& scene, std::string name) : name_(std::move(name)), scene_(&scene) {
  auto t = std::unique_ptr<Transform>(new Transform());
  t->object_ = this;
  t->created_ = true;
  t->creationIndex_ = scene.engine().nextCreationIndex_++;
  transform_ = t.get();
  components_.push_back(std::move(t));
  hierarchyEdited();
}

// A freed object has left its parent before (or goes with its whole scene, parents and children
// in any order), so only the engine's count moves.
SceneObject::~SceneObject() { engine().hierarchyEdited(); }

Engine& SceneObject::engine() const { return scene_->engine(); }

void SceneObject::hierarchyEdited() const {
  engine().hierarchyEdited();
  transform_->subtreeChanged();
}

SceneObject* SceneObject::parent() const {
  Transform* p = transform_->parent();
  return p ? &p->object() : nullptr;
}

void SceneObject::setActive(bool on) {
  if (active_ == on) return;
  // Read before the flag changes, so that applyActive can compare. Under an inactive ancestor both
  // states are false, and only the flag changes.
  const bool was = activeInHierarchy();
  active_ = on;
  applyActive(was);
}

// Runs the calls for a change of effective activity of this object and its descendants.
void SceneObject::applyActive(bool wasActive) {
  const bool now = activeInHierarchy();
  if (now == wasActive || !scene_->live()) return;
  // Descendants whose own flag is off stay inactive either way.
  for (SceneObject* o : subtree(true)) now ? o->wake() : o->sleep();
}

namespace {
// The starting object is added whatever its own flag says. applyActive relies on this: on
// deactivation the flag is already off, yet the object's components must still be put to sleep.
void gather(SceneObject& o, bool activeOnly, std::vector<SceneObject*>& out) {
  out.push_back(&o);
  for (Transform* c : o.transform().children())
    if (!activeOnly || c->object().activeSelf()) gather(c->object(), activeOnly, out);
}
}  // namespace

std::vector<SceneObject*> SceneObject::subtree(bool activeOnly) {
  std::vector<SceneObject*> out;
  gather(*this, activeOnly, out);
  return out;
}

void SceneObject::wake() {
  // Index-based: a call may add components to this object.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    // The plain pointer is taken out first, since a component added during the calls may move the
    // vector's storage. The size is read again on each pass, so the added one is reached too.
    Component* c = components_[i].get();
    if (c->destroying()) continue;
    c->create();
    c->goLive();
  }
}

void SceneObject::sleep() {
  Engine& e = engine();
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    // The component's sequences are ended before goDormant runs.
    e.stopSequencesOf(*c);
    c->goDormant();
  }
}

void SceneObject::removeComponent(Component& component) {
  hierarchyEdited();
  std::erase_if(components_, [&component](const std::unique_ptr<Component>& p) { return p.get() == &component; });
}

// The constructor does not register the Transform; Scene::createObject calls this once the parent
// is linked.
void SceneObject::join() {
  if (scene_->live()) engine().registerComponent(*transform_);
}

Component* SceneObject::addComponent(const reflect::Type& type, std::string* error) {
  auto fail = [&](const std::string& why) -> Component* {
    if (error) *error = why;
    return nullptr;
  };
  const reflect::Type& base = reflect::typeOf<Component>();
  // All refusals that need only the type come before create(), so there is nothing to free when
  // one applies.
  if (!type.derivesFrom(base)) return fail(type.name() + " is not a component type");
  if (&type == &reflect::typeOf<Transform>()) return fail("a scene object has exactly one Transform");
  // The limit may be set on a base type. Walking up the bases, with getComponent counting derived
  // types, makes two different types under one such base exclude each other.
  for (const reflect::Type* t = &type; t; t = t->base())
    if (t->onePerObject() && getComponent(*t))
      return fail("a scene object takes at most one " + t->name() + ", and " + path() + " has one already");
  void* made = type.create();
  if (!made) return fail(type.name() + " cannot be created (abstract, or no default constructor)");
  // create() returns an untyped pointer to the type's own object; upcast turns it into one to its
  // Component base, which the cast then names.
  auto* c = static_cast<Component*>(type.upcast(made, base));
  c->object_ = this;
  c->creationIndex_ = engine().nextCreationIndex_++;
  c->order_ = type.executionOrder();
  components_.push_back(std::unique_ptr<Component>(c));
  hierarchyEdited();
  if (scene_->live()) {
    engine().registerComponent(*c);
    if (activeInHierarchy()) {
      c->create();
      // onCreate may have destroyed the component, which then must not go live.
      if (!c->destroying()) c->goLive();
    }
  }
  return c;
}

Component* SceneObject::getComponent(const reflect::Type& type) const {
  for (auto& c : components_)
    if (c->type().derivesFrom(type)) return c.get();
  return nullptr;
}

void SceneObject::collect(const reflect::Type& type, bool includeInactive,
                          const std::function<void(Component*)>& visit) const {
  // Nothing below an inactive object can be effectively active, so the whole branch is left out.
  if (!includeInactive && !activeInHierarchy()) return;
  for (auto& c : components_)
    if (c->type().derivesFrom(type)) visit(c.get());
  for (Transform* child : transform_->children()) child->object().collect(type, includeInactive, visit);
}

int SceneObject::sendMessage(const std::string& operation, const reflect::Value* argument) {
  // Without an argument, operations that take none still run; one that takes one fails with this
  // reason. The null last parameter sends failures to the engine's guarded call.
  return sendMessage(
      operation,
      [argument](const reflect::Type&, std::string& error) -> std::optional<reflect::Value> {
        if (argument) return *argument;
        error = "the operation takes an argument and the message has none";
        return std::nullopt;
      },
      nullptr);
}

int SceneObject::sendMessage(const std::string& operation, const MessageArgument& argumentFor,
                             const MessageFailure& failed) {
  ChainedCall chained(this, operation);
  if (!chained.allowed([&] { return "message " + operation + " to " + path(); })) return 0;
  // The list may change while operations run; walk a snapshot and skip what died meanwhile.
  std::vector<Handle<Component>> targets;
  for (auto& c : components_) targets.emplace_back(c.get());
  int ran = 0;
  for (auto& h : targets) {
    Component* c = h.get();
    if (!c) continue;
    const reflect::Member* method = nullptr;
    // Other members may share the name; the first method among them is used.
    for (const reflect::Member* m : c->type().instanceLookup(operation))
      if (m->isMethod()) {
        method = m;
        break;
      }
    if (!method) continue;
    const reflect::Value self = reflect::Value::ref(c);
    auto call = [&] {
      // The argument is made anew for each component, in its parameter's type. Throwing when there
      // is none puts a refused argument on the same path as an operation that throws.
      if (method->parameterCount() == 1) {
        std::string error;
        const std::optional<reflect::Value> argument = argumentFor(*method->parameterType(), error);
        if (!argument) throw reflect::Error(error);
        method->call(self, &*argument);
      } else {
        method->call(self);
      }
      // Reached only when the operation returned, so one that threw is not counted.
      ++ran;
    };
    if (!failed) {
      engine().guarded(*c, operation.c_str(), call);
      continue;
    }
    try {
      call();
    } catch (const std::exception& e) {
      failed(*c, e.what());
    } catch (...) {
      failed(*c, "unknown exception");
    }
  }
  return ran;
}

std::string SceneObject::path() const {
  std::string p = name_;
  // Built from the leaf upwards: "Leaf", "Child/Leaf", "Root/Child/Leaf".
  for (const Transform* t = transform_->parent(); t; t = t->parent()) p = t->object().name() + "/" + p;
  return p;
}

void SceneObject::destroy() { engine().destroy(*this); }

}  // namespace engine
