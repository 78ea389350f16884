// Components: the parts of a scene object; behaviour components take part in the frame.
//
// Calls, in the order the engine makes them (see Engine::step for the frame):
//  - onCreate: once, when the component first exists on an effectively active scene object of a
//    live scene (at once for one added to such an object; at activation for one on an inactive
//    object; after the scene's data has been filled, for scene and template loads).
//  - onEnable / onDisable: whenever the component becomes, or stops being, enabled on an
//    effectively active object. onEnable follows onCreate directly.
//  - Behaviours only: onFirstFrame once before their first onFrame, in the first-frame step of
//    the next frame at the earliest; onFrame each frame; onAfterFrame after all per-frame work,
//    timed sequences and delayed calls; onTriggerEnter / onTriggerLeave for trigger contacts.
//    These run only while the behaviour is enabled and its object effectively active.
//  - onDestroy: once, at the end of the frame in which destruction was asked for (or when the
//    scene is torn down), after onDisable, for components that had onCreate.
// Within each step components run by their type's execution order, then by creation order.
#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/sequence.h"

namespace engine {

class SceneObject;
class Transform;
class Scene;
class Engine;

class Component : public Object {
 public:
  SceneObject& object() const { return *object_; }
  Transform& transform() const;
  Scene& scene() const;
  Engine& engine() const;

  // The most derived registered type of this component.
  const reflect::Type& type() const;
  // "ObjectName (TypeName)", for messages.
  std::string describe() const;

  bool enabled() const { return enabled_; }
  void enabled(bool on);
  // Enabled, on an effectively active object of a live scene, and created.
  bool activeAndEnabled() const;

  // Its place in each step of the frame: execution order of its type, then creation order.
  int executionOrder() const { return order_; }
  long long creationIndex() const { return creationIndex_; }

  // Destroys this component at the end of the frame.
  void destroy();

  // Delayed calls by name: the operation (a registered method without arguments) runs after
  // `delay` seconds of scaled time, and with a repeat every `interval` seconds after that. They
  // survive the deactivation of the object and end with the component's destruction.
  void invokeLater(const std::string& operation, double delay);
  void invokeRepeating(const std::string& operation, double delay, double interval);
  void cancelInvoke(const std::string& operation);
  void cancelInvoke();
  bool isInvoking(const std::string& operation) const;

 protected:
  Component() = default;

  virtual void onCreate() {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}

 private:
  friend class SceneObject;
  friend class Engine;

  // The lifecycle steps, the same on every path (scene loads, templates, activation, adding,
  // enabling, teardown, destruction). create: onCreate, once. goLive: onEnable, when enabled on an
  // effectively active object and not live yet. goDormant: onDisable, when live.
  void create();
  void goLive();
  void goDormant();

  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool live_ = false;  // onEnable has run and onDisable has not
  long long creationIndex_ = 0;
  int order_ = 0;
};

class Behaviour : public Component {
 public:
  // Starts a timed sequence owned by this component; its first step runs before this returns.
  SequenceHandle startSequence(Sequence sequence);
  void stopAllSequences();

 protected:
  virtual void onFirstFrame() {}
  // A behaviour that does not override these is not called for them again after the first time
  // (the engine learns it from these empty bodies), so it costs the frame loop nothing.
  virtual void onFrame() { noFrame_ = true; }
  virtual void onAfterFrame() { noAfterFrame_ = true; }
  // `other` is the collider of the other scene object.
  virtual void onTriggerEnter(Component& other) { (void)other; }
  virtual void onTriggerLeave(Component& other) { (void)other; }

 private:
  friend class Engine;
  bool firstFrameDone_ = false;
  bool firstFrameQueued_ = false;
  bool noFrame_ = false;
  bool noAfterFrame_ = false;
};

}  // namespace engine
