// One traversal of a lazily computed sequence: a C++20 coroutine that runs up to its next
// `co_yield` each time it is stepped.
//
// The interface is that of a stepping enumerator (MoveNext, Current, Reset), so a walk can be
// stepped by hand or handed to anything that waits on `bool MoveNext()`. Walks are move-only;
// destroying one destroys its coroutine frame and with it any inner walks still open inside.
#pragma once

#include <coroutine>
#include <cstddef>
#include <exception>
#include <memory>
#include <stdexcept>
#include <utility>

namespace AdTranslator {

// Rewinding a walk: a walk runs forwards only; ask its sequence for a fresh one instead.
class NotSupportedError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

template <class T>
class Walk {
 public:
  struct promise_type {
    // Points at the yielded object, which lives in the coroutine frame (a local, or the
    // temporary of the `co_yield` expression) until the coroutine is resumed.
    const T* current = nullptr;
    std::exception_ptr error;

    Walk get_return_object() { return Walk(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    std::suspend_always yield_value(const T& value) noexcept {
      current = std::addressof(value);
      return {};
    }
    void return_void() noexcept {}
    void unhandled_exception() { error = std::current_exception(); }
  };

  Walk(Walk&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Walk& operator=(Walk&& other) noexcept {
    if (this != &other) {
      destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Walk(const Walk&) = delete;
  Walk& operator=(const Walk&) = delete;
  ~Walk() { destroy(); }

  // Runs the traversal to its next element. Returns false once it has ended; an error raised
  // by the traversal comes out of this call (once), and the walk has ended after it.
  bool MoveNext() {
    if (!handle_ || handle_.done()) return false;
    handle_.promise().current = nullptr;
    handle_.resume();
    if (auto error = std::exchange(handle_.promise().error, nullptr)) std::rethrow_exception(error);
    return !handle_.done();
  }

  // The element reached by the last MoveNext that returned true. Valid until the next step.
  const T& Current() const {
    if (!handle_ || !handle_.promise().current)
      throw std::logic_error("Walk::Current read before MoveNext or after the end");
    return *handle_.promise().current;
  }

  [[noreturn]] void Reset() { throw NotSupportedError("a walk cannot be rewound; start a new one"); }

 private:
  explicit Walk(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
  void destroy() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }

  std::coroutine_handle<promise_type> handle_;
};

}  // namespace AdTranslator
