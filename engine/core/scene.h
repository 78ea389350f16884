// A scene: the scene objects loaded together by name, and the engine's kept objects.
//
// A scene is live once the engine has made it the running scene (or for the kept objects). The
// scene loader fills a scene that is not yet live: objects and components exist and take their
// data, but no component call runs until the engine brings the scene to life, so a failed load
// never touches the running game.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"

namespace engine {

class Engine;

class Scene {
 public:
  Scene(Engine& engine, std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  Engine& engine() const { return *engine_; }
  bool live() const { return live_; }

  // A new scene object, a root unless `parent` is given (the parent must be of this scene).
  SceneObject& createObject(std::string name, Transform* parent = nullptr);

  // Root objects in creation order.
  std::vector<SceneObject*> roots() const;
  // Every object in creation order, parents before their children.
  const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }
  // A root by name or a path from a root ("Canvas/Panel/Label"); inactive ones included.
  SceneObject* find(const std::string& path) const;

 private:
  // The engine brings scenes to life and moves objects between them; these edit the hierarchy
  // only (which objects a scene holds, and their parents), never run a component call.
  friend class Engine;

  // Moves every object of `staging` into this scene, the roots under `parent` when it is of this
  // scene; returns the moved objects in creation order.
  std::vector<SceneObject*> adopt(Scene& staging, Transform* parent);
  // Moves a root object and its descendants from their scene into this one.
  void take(SceneObject& root);
  // Frees `object` and the descendants it had (`subtree`, from SceneObject::subtree()), unlinked
  // from its parent first.
  void erase(SceneObject& object, const std::vector<SceneObject*>& subtree);
  // Frees every object.
  void clear();

  Engine* engine_;
  std::string name_;
  bool live_ = false;
  std::vector<std::unique_ptr<SceneObject>> objects_;
};

}  // namespace engine
