// The one subscriber list of the engine and the game: the engine's systems and scene-loaded
// handlers, the phases of an input action, a dialog's end event.
//
// The rules, the same for every list:
//  - Subscribers are called in the order they were added; the same callback added twice is
//    called twice.
//  - Adding during a raise is safe: the new subscriber is called from the next raise on.
//  - Removing during a raise is safe: a removed subscriber is not called any more, not even later
//    in the same raise (so one may remove itself).
//  - A subscription may name an owner. Any pointer names one for remove(owner) and
//    contains(owner); a scene object, a component or a Lifetime also ends the subscription: once
//    the owner is destroyed it is never called again (it lapses) and leaves the list.
//  - A subscriber that throws is logged as an error and the rest still run.
// Like the rest of the engine, a list is used from one thread.
#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/object.h"

namespace engine {

// A liveness anchor for owners that are no scene object or component (a platform driver, a
// service): subscriptions it owns lapse when it is destroyed. Hold one as a member.
class Lifetime {
 public:
  Lifetime() : anchor_(std::make_shared<detail::Anchor>()) {}
  ~Lifetime() { anchor_->alive = false; }
  Lifetime(const Lifetime&) = delete;
  Lifetime& operator=(const Lifetime&) = delete;

  const std::shared_ptr<detail::Anchor>& anchor() const { return anchor_; }

 private:
  std::shared_ptr<detail::Anchor> anchor_;
};

// What names an owner in remove(owner) and contains(owner): the pointer alone, never followed,
// so an owner that is gone may still be named.
class SubscriberKey {
 public:
  SubscriberKey(std::nullptr_t) {}
  SubscriberKey(const void* key) : key_(key) {}
  // Scene objects and components are named by their Object part, as SubscriberOwner does.
  SubscriberKey(const Object* object) : key_(object) {}
  SubscriberKey(const Lifetime* lifetime) : key_(lifetime) {}

  const void* get() const { return key_; }
  friend bool operator==(const SubscriberKey&, const SubscriberKey&) = default;

 private:
  const void* key_ = nullptr;
};

// Who a subscription belongs to (see the rules above). Made implicitly from a pointer.
class SubscriberOwner {
 public:
  SubscriberOwner() = default;
  SubscriberOwner(std::nullptr_t) {}
  // Names the owner; never lapses.
  SubscriberOwner(const void* key) : key_(key) {}
  // Names the owner, and lapses with it.
  SubscriberOwner(const Object* object) : key_(object), anchor_(object ? object->anchor() : nullptr) {}
  SubscriberOwner(const Lifetime* lifetime)
      : key_(lifetime), anchor_(lifetime ? lifetime->anchor() : nullptr) {}

  const SubscriberKey& key() const { return key_; }
  // False once an owner that lapses has been destroyed.
  bool alive() const { return !anchor_ || anchor_->alive; }

 private:
  SubscriberKey key_ = nullptr;
  std::shared_ptr<detail::Anchor> anchor_;
};

namespace detail {
// Tokens are unique in the whole program, so that an owner of several lists (the engine's one
// list per frame step) can tell them apart by token alone. Never 0.
int nextSubscriptionToken();
}  // namespace detail

template <class... Args>
class Subscribers {
 public:
  using Callback = std::function<void(Args...)>;

  Subscribers() = default;
  Subscribers(const Subscribers&) = delete;
  Subscribers& operator=(const Subscribers&) = delete;

  // Adds a subscriber and returns its token; an empty callback is not added (token 0).
  int add(Callback callback, SubscriberOwner owner = {}) {
    if (!callback) return 0;
    const int token = detail::nextSubscriptionToken();
    entries_.push_back(std::make_unique<Entry>(Entry{token, std::move(owner), std::move(callback)}));
    return token;
  }
  // Removes the subscription with this token; false if there is none (or it lapsed).
  bool remove(int token) {
    for (std::size_t i = 0; i < entries_.size(); ++i)
      if (entries_[i]->token == token && entries_[i]->live()) return drop(i);
    return false;
  }
  // Removes the most recent subscription of `owner`; false if it has none.
  bool remove(const SubscriberKey& owner) {
    for (std::size_t i = entries_.size(); i-- > 0;)
      if (entries_[i]->owner.key() == owner && entries_[i]->live()) return drop(i);
    return false;
  }
  bool contains(const SubscriberKey& owner) const {
    for (const auto& e : entries_)
      if (e->owner.key() == owner && e->live()) return true;
    return false;
  }
  // Live subscriptions.
  std::size_t size() const {
    std::size_t n = 0;
    for (const auto& e : entries_) n += e->live();
    return n;
  }
  bool empty() const { return size() == 0; }
  void clear() {
    if (raising_) {
      for (auto& e : entries_) e->removed = true;
      dirty_ = true;
    } else {
      entries_.clear();
    }
  }

  // Calls every live subscriber with `args`. `subject()` names what failed in the log line of a
  // subscriber that throws ("<subject>: <what>"); it is only called then.
  template <class Subject>
  void raise(const Subject& subject, Args... args) {
    if (entries_.empty()) return;
    Raising raising(*this);
    // Entries added meanwhile wait for the next raise. Each entry has a place of its own, so the
    // running callback stays put whatever its subscribers add or remove.
    for (std::size_t i = 0, n = entries_.size(); i < n; ++i) {
      Entry& e = *entries_[i];
      if (!e.live()) {
        dirty_ = true;
        continue;
      }
      try {
        e.callback(args...);
      } catch (const std::exception& failure) {
        log::error(std::string(subject()) + ": " + failure.what());
      } catch (...) {
        log::error(std::string(subject()) + ": unknown exception");
      }
    }
  }

 private:
  struct Entry {
    int token;
    SubscriberOwner owner;
    Callback callback;
    bool removed = false;
    bool live() const { return !removed && owner.alive(); }
  };
  struct Raising {
    Subscribers& list;
    explicit Raising(Subscribers& l) : list(l) { ++list.raising_; }
    ~Raising() {
      if (--list.raising_ == 0 && list.dirty_) list.compact();
    }
  };

  bool drop(std::size_t i) {
    if (raising_) {
      entries_[i]->removed = true;
      dirty_ = true;
    } else {
      entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return true;
  }
  void compact() {
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return !e->live(); });
    dirty_ = false;
  }

  std::vector<std::unique_ptr<Entry>> entries_;
  int raising_ = 0;
  bool dirty_ = false;
};

}  // namespace engine
