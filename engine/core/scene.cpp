/*
 * Keeps a scene's objects in one flat owning list and moves them between scenes. Parent links live
 * in the transforms, not in the list, so a move hands over the owning pointer and sets `scene_`
 * with it, while the object's address and its links stay as they are.
 */
#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace engine {

Scene::Scene(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}

Scene::~Scene() {
  // Children first, so that no transform outlives its parent's bookkeeping.
  while (!objects_.empty()) objects_.pop_back();
}

SceneObject& Scene::createObject(std::string name, Transform* parent) {
  objects_.push_back(std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name))));
  SceneObject& o = *objects_.back();
  // A parent from another scene is passed over and the object stays a root. Linking comes before
  // join, so the object is registered in its final place.
  if (parent && &parent->object().scene() == this) o.transform_->link(parent);
  o.join();
  return o;
}

std::vector<SceneObject*> Scene::adopt(Scene& staging, Transform* parent) {
  // Taken before the loop, which leaves null pointers in the staging list that roots() would
  // follow.
  const std::vector<SceneObject*> roots = staging.roots();
  std::vector<SceneObject*> moved;
  for (auto& o : staging.objects_) {
    o->scene_ = this;
    moved.push_back(o.get());
    objects_.push_back(std::move(o));
  }
  staging.objects_.clear();
  if (parent && &parent->object().scene() == this)
    for (SceneObject* r : roots) r->transform_->link(parent);
  return moved;
}

void Scene::take(SceneObject& root) {
  Scene& from = *root.scene_;
  if (&from == this) return;
  // subtree() gives parents before children, so the moved objects arrive here in that order too.
  for (SceneObject* o : root.subtree()) {
    auto it = std::find_if(from.objects_.begin(), from.objects_.end(),
                           [o](const std::unique_ptr<SceneObject>& p) { return p.get() == o; });
    if (it == from.objects_.end()) continue;
    o->scene_ = this;
    objects_.push_back(std::move(*it));
    from.objects_.erase(it);
  }
}

void Scene::erase(SceneObject& object, const std::vector<SceneObject*>& subtree) {
  // `subtree` has to be gathered by the caller beforehand, since the loop below frees exactly what
  // it lists.
  object.transform_->link(nullptr);
  // Children were created after their parents; free them first.
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
    SceneObject* o = *it;
    std::erase_if(objects_, [o](const std::unique_ptr<SceneObject>& p) { return p.get() == o; });
  }
}

void Scene::clear() { objects_.clear(); }

std::vector<SceneObject*> Scene::roots() const {
  std::vector<SceneObject*> out;
  for (auto& o : objects_)
    if (!o->transform().parent()) out.push_back(o.get());
  return out;
}

SceneObject* Scene::find(const std::string& path) const {
  const auto slash = path.find('/');
  const std::string first = path.substr(0, slash);
  for (auto& o : objects_) {
    // Roots may share a name: for "A/B", a first "A" without a "B" does not end the search.
    if (o->transform().parent() || o->name() != first) continue;
    if (slash == std::string::npos) return o.get();
    if (Transform* t = o->transform().find(path.substr(slash + 1))) return &t->object();
  }
  return nullptr;
}

}  // namespace engine
