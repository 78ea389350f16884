/*
 * Carries a component through its lifecycle and hands delayed calls, sequences and destruction to
 * the engine. create() runs onCreate once, while goLive() and goDormant() pair onEnable with
 * onDisable through live_. The engine is reached through the owning object and its scene, so
 * object_ must be set before these calls.
 */
#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"

namespace engine {

Transform& Component::transform() const { return object_->transform(); }
Scene& Component::scene() const { return object_->scene(); }
Engine& Component::engine() const { return object_->scene().engine(); }

const reflect::Type& Component::type() const {
  return reflect::typeOf<Component>().dynamicType(this);
}

std::string Component::describe() const {
  return (object_ ? object_->name() : std::string("?")) + " (" + type().name() + ")";
}

// Computed from the current state, not from live_, so it can already be true inside onCreate,
// before onEnable has run.
bool Component::activeAndEnabled() const {
  return enabled_ && created_ && object_ && object_->scene().live() && object_->activeInHierarchy();
}

void Component::enabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Before creation or on an inactive object only the flag changes; goLive() checks it later.
  if (!created_ || !object_->scene().live() || !object_->activeInHierarchy()) return;
  on ? goLive() : goDormant();
}

void Component::create() {
  if (created_) return;
  created_ = true;
  engine().guarded(*this, "onCreate", [this] { onCreate(); });
}

void Component::goLive() {
  if (!enabled_ || live_ || !object_->activeInHierarchy()) return;
  // Set before the callback, so a nested goLive() from onEnable returns at once.
  live_ = true;
  Engine& e = engine();
  e.guarded(*this, "onEnable", [this] { onEnable(); });
  e.componentEnabled(*this);
}

void Component::goDormant() {
  if (!live_) return;
  live_ = false;
  engine().guarded(*this, "onDisable", [this] { onDisable(); });
}

void Component::destroy() { engine().destroy(*this); }

void Component::invokeLater(const std::string& operation, double delay) {
  engine().invokeLater(*this, operation, delay, -1);
}

void Component::invokeRepeating(const std::string& operation, double delay, double interval) {
  // A one-time call passes -1 as its interval, so a negative one such as -0.5 is raised to 0 to
  // keep repeating.
  engine().invokeLater(*this, operation, delay, interval < 0 ? 0 : interval);
}

void Component::cancelInvoke(const std::string& operation) { engine().cancelInvoke(*this, &operation); }
void Component::cancelInvoke() { engine().cancelInvoke(*this, nullptr); }
bool Component::isInvoking(const std::string& operation) const {
  return engine().isInvoking(*this, operation);
}

SequenceHandle Behaviour::startSequence(Sequence sequence) {
  return engine().startSequence(*this, std::move(sequence));
}

void Behaviour::stopAllSequences() { engine().stopSequencesOf(*this); }

}  // namespace engine
