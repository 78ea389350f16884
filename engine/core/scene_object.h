// A scene object: a name, a tag, a layer, its own active flag, a transform and components.
//
// Scene objects belong to their scene (or to the engine's kept objects) and are destroyed with
// it. The object is effectively active when its own flag and every ancestor's flag are on.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace engine {

class Scene;

class SceneObject final : public Object {
 public:
  ~SceneObject() override;

  const std::string& name() const { return name_; }
  void name(std::string n) {
    name_ = std::move(n);
    hierarchyEdited();
  }
  const std::string& tag() const { return tag_; }
  void tag(std::string t) { tag_ = std::move(t); }
  bool hasTag(const std::string& t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void layer(int l) { layer_ = l; }

  bool activeSelf() const { return active_; }
  // Inline: the frame asks it of every behaviour, every frame.
  bool activeInHierarchy() const {
    for (const Transform* t = transform_; t; t = t->parent())
      if (!t->object().active_) return false;
    return true;
  }
  // Activation runs onCreate/onEnable (and deactivation onDisable) for this object and every
  // descendant whose effective state changes, parents first. Deactivation stops their timed
  // sequences.
  void setActive(bool on);

  Transform& transform() { return *transform_; }
  const Transform& transform() const { return *transform_; }
  Scene& scene() const { return *scene_; }
  Engine& engine() const;
  SceneObject* parent() const;

  // Adds a component. On an active object of a live scene its onCreate and onEnable run before
  // this returns.
  template <class T>
  T* addComponent() {
    return static_cast<T*>(addComponent(reflect::typeOf<T>()));
  }
  // By type; nullptr (with an error in `error`) if the type is no component or cannot be made.
  Component* addComponent(const reflect::Type& type, std::string* error = nullptr);

  // The first component of the type (derived types count), or nullptr.
  Component* getComponent(const reflect::Type& type) const;
  template <class T>
  T* getComponent() const {
    return static_cast<T*>(getComponent(reflect::typeOf<T>()));
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (void* p = reflect::Value::ref(c.get()).as(reflect::typeOf<T>())) out.push_back(static_cast<T*>(p));
    return out;
  }
  // This object's and its descendants' components of the type, depth first, parents first.
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    collect(reflect::typeOf<T>(), includeInactive, [&](Component* c) { out.push_back(static_cast<T*>(c)); });
    return out;
  }
  void collect(const reflect::Type& type, bool includeInactive,
               const std::function<void(Component*)>& visit) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // The by-name message: every component that has the operation (a registered method) runs it,
  // with the argument when it takes one, in component order. Returns how many ran it.
  int sendMessage(const std::string& operation, const reflect::Value* argument = nullptr);
  // The same for a message whose argument each component's operation takes in its own type:
  // `argumentFor(parameterType, error)` makes it, or gives nullopt with the reason (that
  // component's operation does not run). With `failed`, each component whose operation did not
  // run or threw is told to it, in place of the log's own line. A message is a chained call
  // (call_chain.h).
  using MessageArgument =
      std::function<std::optional<reflect::Value>(const reflect::Type& parameter, std::string& error)>;
  using MessageFailure = std::function<void(Component& component, const std::string& reason)>;
  int sendMessage(const std::string& operation, const MessageArgument& argumentFor,
                  const MessageFailure& failed);

  // This object and its descendants, depth first, each parent before its children. With
  // `activeOnly`, a descendant whose own active flag is off is left out together with its own.
  std::vector<SceneObject*> subtree(bool activeOnly = false);

  // "Root/Child/Leaf".
  std::string path() const;
  // Destroys this object and its descendants at the end of the frame.
  void destroy();

 private:
  friend class Scene;
  friend class Engine;
  friend class Component;
  friend class Transform;
  SceneObject(Scene& scene, std::string name);

  void applyActive(bool wasActive);
  void wake();      // onCreate + onEnable of components, on becoming effectively active
  void sleep();     // onDisable and sequence stops, on stopping being effectively active
  // A new object of a live scene takes part in the frame from now on (its transform does).
  void join();
  // Frees a component; the engine's destruction has made its calls.
  void removeComponent(Component& component);
  // Counts a change of the hierarchy's shape at this object: the engine's hierarchy version and
  // the subtree versions of this object and its ancestors move on (Engine::hierarchyVersion,
  // Transform::subtreeVersion).
  void hierarchyEdited() const;

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool active_ = true;
  Scene* scene_;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
