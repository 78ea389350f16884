// A lazily computed, re-iterable sequence. It holds only the recipe for a traversal: every
// begin() (or walk()) starts a fresh Walk, so walking a sequence twice computes it twice, and
// nothing is computed before the first element is asked for.
//
// The recipe must own what it needs (texts, boxed values) by value: a sequence may be walked
// long after the call that made it returned. Values that reference objects (see
// engine/reflect/value.h) stay valid only while those objects live.
#pragma once

#include <cstddef>
#include <functional>
#include <iterator>
#include <utility>

#include "translator/walk.h"

namespace AdTranslator {

template <class T>
class Sequence {
 public:
  // A range-for iterator that owns its walk; move-only, like the walk.
  class Iterator {
   public:
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using reference = const T&;

    Iterator(Iterator&&) noexcept = default;
    Iterator& operator=(Iterator&&) noexcept = default;

    const T& operator*() const { return walk_.Current(); }
    const T* operator->() const { return &walk_.Current(); }
    Iterator& operator++() {
      more_ = walk_.MoveNext();
      return *this;
    }
    void operator++(int) { ++*this; }
    friend bool operator==(const Iterator& it, std::default_sentinel_t) { return !it.more_; }

   private:
    friend class Sequence;
    explicit Iterator(Walk<T> walk) : walk_(std::move(walk)) { more_ = walk_.MoveNext(); }
    Walk<T> walk_;
    bool more_ = false;
  };

  explicit Sequence(std::function<Walk<T>()> start) : start_(std::move(start)) {}

  // A fresh traversal, stepped by hand.
  Walk<T> walk() const { return start_(); }

  // A fresh traversal, already moved to its first element.
  Iterator begin() const { return Iterator(start_()); }
  std::default_sentinel_t end() const { return {}; }

 private:
  std::function<Walk<T>()> start_;
};

}  // namespace AdTranslator
