#include "engine/core/scene.h"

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
  if (parent && &parent->object().scene() == this) {
    o.transform_->parent_ = parent;
    parent->children_.push_back(o.transform_);
  }
  if (live_) engine_->registerComponent(*o.transform_);
  return o;
}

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
    if (o->transform().parent() || o->name() != first) continue;
    if (slash == std::string::npos) return o.get();
    if (Transform* t = o->transform().find(path.substr(slash + 1))) return &t->object();
  }
  return nullptr;
}

}  // namespace engine
