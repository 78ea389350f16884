// The base of scene objects and components, and handles: references that never dangle.
//
// Every Object carries a shared liveness anchor. A Handle<T> keeps the anchor and the pointer;
// it reads as missing (nullptr) as soon as its target has been destroyed, which the engine does at
// the end of the frame in which destruction was asked for. Handles are what scene data and game
// components keep across frames; raw pointers are for the current call only.
#pragma once

#include <cassert>
#include <cstddef>
#include <memory>

#include "engine/reflect/reflect.h"

namespace engine {

class Engine;

namespace detail {
struct Anchor {
  bool alive = true;
};
}  // namespace detail

class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  // True from the moment destruction was asked for (the object still exists until the end of
  // the frame; handles to it still read as present until then).
  bool destroying() const { return destroying_; }

  const std::shared_ptr<detail::Anchor>& anchor() const { return anchor_; }

 protected:
  Object() : anchor_(std::make_shared<detail::Anchor>()) {}

 private:
  friend class Engine;
  friend class Scene;
  friend class SceneObject;
  std::shared_ptr<detail::Anchor> anchor_;
  bool destroying_ = false;
};

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* target) : target_(target) {
    if (target) anchor_ = target->anchor();
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Handle(const Handle<U>& other) : Handle(other.get()) {}

  // The target, or nullptr when it was never set or has been destroyed.
  T* get() const { return anchor_ && anchor_->alive ? target_ : nullptr; }
  T* operator->() const {
    T* p = get();
    assert(p && "a handle to a missing or destroyed object was used");
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() {
    anchor_.reset();
    target_ = nullptr;
  }

  friend bool operator==(const Handle& a, const Handle& b) { return a.get() == b.get(); }
  friend bool operator==(const Handle& a, const T* b) { return a.get() == b; }

 private:
  std::shared_ptr<detail::Anchor> anchor_;
  T* target_ = nullptr;
};

}  // namespace engine

namespace engine::reflect {

// A handle boxes as a reference to its target (missing once the target is gone) and takes a
// reference to an object of its type, or missing to clear it.
template <class T>
struct TypeTraits<engine::Handle<T>> {
  static const Type& type() { return typeOf<T>(); }
  static Value read(const engine::Handle<T>& h) { return Value::ref(h.get()); }
  static void write(engine::Handle<T>& h, const Value& v) {
    if (v.missing()) {
      h.reset();
      return;
    }
    T* target = v.as<T>();
    if (!target) detail::conversionError(v, type());
    h = engine::Handle<T>(target);
  }
};

}  // namespace engine::reflect
