#include "engine/physics/collider.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/physics.h"
#include "engine/physics/world.h"

namespace engine::physics {

namespace {

bool createdBefore(const Collider* a, const Collider* b) {
  return a->creationIndex() < b->creationIndex();
}

// The world's list is in creation order: a collider is found by its index, not by a walk of the
// whole list (a scene's tear-down takes every collider out of it).
void unlist(std::vector<Collider*>& list, Collider* c) {
  auto [from, to] = std::equal_range(list.begin(), list.end(), c, createdBefore);
  if (auto at = std::find(from, to, c); at != to)
    list.erase(at);
  else
    std::erase(list, c);  // never left behind, whatever its index says
}

}  // namespace

Collider::Collider() = default;

Collider::~Collider() {
  // A component removed without its destruction calls (never created, or a torn-down world).
  if (physics_ && body_) {
    World& w = physics_->world();
    w.remove(*this);
    w.dropPairs(*this);
    unlist(w.colliders, this);
  }
}

glm::vec3 Collider::shapeCentre() const { return transform().transformPoint(localCentre()); }
glm::quat Collider::shapeRotation() const { return transform().rotation(); }

bool Collider::inWorld() const { return body_ && body_->inWorld; }

void Collider::refresh() {
  if (!physics_ || !body_ || !activeAndEnabled()) return;
  World& w = physics_->world();
  if (body_->inWorld) {
    w.place(*this);
  } else {
    body_->shape.reset();  // retry a shape that failed before
    w.add(*this);
  }
}

void Collider::onCreate() {
  physics_ = &attach(engine());
  body_ = std::make_unique<Body>(*this, physics_->world());
  body_->object.setUserPointer(this);
  auto& list = physics_->world().colliders;
  // Kept in creation order, which is the order of trigger reports.
  list.insert(std::upper_bound(list.begin(), list.end(), this, createdBefore), this);
}

void Collider::onEnable() {
  if (physics_) physics_->world().add(*this);
}

void Collider::onDisable() {
  if (!physics_) return;
  World& w = physics_->world();
  w.remove(*this);
  // Its own flag turned off: its pairs end. An inactive object keeps them (see the header).
  if (!enabled()) w.dropPairs(*this);
}

void Collider::onDestroy() {
  if (!physics_) return;
  World& w = physics_->world();
  w.remove(*this);
  w.dropPairs(*this);
  unlist(w.colliders, this);
  body_.reset();
  physics_ = nullptr;
}

namespace {
const bool registered = [] {
  reflect::Class<Collider>("Collider")
      .module("engine")
      .base<Component>()
      .property("enabled", &Collider::enabled, &Collider::enabled)
      .field("isTrigger", &Collider::isTrigger)
      .method("refresh", &Collider::refresh);
  return true;
}();
}  // namespace

}  // namespace engine::physics
