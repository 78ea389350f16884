// Timed sequences: C++20 coroutines owned by a behaviour component.
//
//   engine::Sequence blink(Lamp& self) {
//     while (true) {
//       self.toggle();
//       co_await engine::wait(0.5f);   // half a second of scaled time
//     }
//   }
//   ...  startSequence(blink(*this));
//
// A sequence runs its first step inside startSequence(). Afterwards the frame loop resumes it in
// its "timed sequences" step once what it waits for is due; a sequence never resumes in the frame
// in which it suspended. It ends with its owner's destruction or with the deactivation of the
// owner's scene object (not with disabling the component). Waits:
//  - wait(seconds): scaled time; due in the first frame whose scaled time has reached the start
//    time plus the wait (so waits round up to whole frames; at time scale 0 it never comes).
//  - nextFrame(): the next frame. frames(n): n frames later.
//  - until(condition): the condition is asked at once and then once per frame.
//  - any object with `bool MoveNext()` (a stepped handle): MoveNext is called at once; while it
//    returns true the sequence waits a frame and calls it again.
//  - another Sequence: runs it (its first step at once) and goes on when it has finished.
// An exception escaping a sequence ends it and is logged with its owner.
#pragma once

#include <concepts>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

class Engine;
class Behaviour;

namespace detail {

struct Wait {
  enum class Kind { None, Seconds, Frames, Until, Stepped } kind = Kind::None;
  double dueTime = 0;       // Seconds: scaled time at which it is due
  long long dueFrame = 0;   // Frames: frame number at which it is due
  std::function<bool()> condition;  // Until: done when true; Stepped: done when false
};

struct Task;

}  // namespace detail

class Sequence {
 public:
  struct promise_type {
    detail::Task* task = nullptr;
    std::coroutine_handle<> continuation;

    Sequence get_return_object() {
      return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    // A stepped handle can be awaited directly: `co_await handle;`.
    template <class T>
    decltype(auto) await_transform(T&& awaited);
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Sequence& operator=(Sequence&& other) noexcept {
    if (this != &other) {
      destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Sequence() { destroy(); }

  bool valid() const { return static_cast<bool>(handle_); }
  Handle release() { return std::exchange(handle_, {}); }

  // Awaiting a sequence runs it as part of the awaiting one.
  struct ChildAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}
  };
  ChildAwaiter operator co_await() & noexcept { return {handle_}; }
  ChildAwaiter operator co_await() && noexcept { return {handle_}; }

 private:
  explicit Sequence(Handle h) : handle_(h) {}
  void destroy() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

namespace detail {

// Puts the running sequence to sleep on `wait`.
void suspendOn(Sequence::Handle h, Wait wait);
// The frame loop's clock, as seen by waits that are being set up.
double scaledNow(Sequence::Handle h);
long long frameNow(Sequence::Handle h);

struct WaitAwaiter {
  Wait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) { suspendOn(h, std::move(wait)); }
  void await_resume() const noexcept {}
};

struct SecondsAwaiter {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) {
    Wait w;
    w.kind = Wait::Kind::Seconds;
    w.dueTime = scaledNow(h) + seconds;
    suspendOn(h, std::move(w));
  }
  void await_resume() const noexcept {}
};

struct FramesAwaiter {
  long long frames;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) {
    Wait w;
    w.kind = Wait::Kind::Frames;
    w.dueFrame = frameNow(h) + (frames < 1 ? 1 : frames);
    suspendOn(h, std::move(w));
  }
  void await_resume() const noexcept {}
};

struct UntilAwaiter {
  std::function<bool()> condition;
  bool await_ready() const { return condition(); }
  void await_suspend(Sequence::Handle h) {
    Wait w;
    w.kind = Wait::Kind::Until;
    w.condition = std::move(condition);
    suspendOn(h, std::move(w));
  }
  void await_resume() const noexcept {}
};

template <class T>
struct SteppedAwaiter {
  T* stepped;
  bool await_ready() const { return !stepped->MoveNext(); }
  void await_suspend(Sequence::Handle h) {
    Wait w;
    w.kind = Wait::Kind::Stepped;
    T* s = stepped;
    w.condition = [s] { return s->MoveNext(); };
    suspendOn(h, std::move(w));
  }
  void await_resume() const noexcept {}
};

}  // namespace detail

template <class T>
concept SteppedHandle = requires(T& t) {
  { t.MoveNext() } -> std::convertible_to<bool>;
};

template <class T>
decltype(auto) Sequence::promise_type::await_transform(T&& awaited) {
  if constexpr (SteppedHandle<std::remove_reference_t<T>>) {
    return detail::SteppedAwaiter<std::remove_reference_t<T>>{&awaited};
  } else {
    return std::forward<T>(awaited);
  }
}

inline detail::SecondsAwaiter wait(double seconds) { return {seconds}; }
inline detail::FramesAwaiter nextFrame() { return {1}; }
inline detail::FramesAwaiter frames(long long n) { return {n}; }
inline detail::UntilAwaiter until(std::function<bool()> condition) { return {std::move(condition)}; }
// Waits on a stepped handle (anything with `bool MoveNext()`); the handle must outlive the wait.
template <class T>
detail::SteppedAwaiter<T> stepped(T& handle) {
  return {&handle};
}

// A started sequence, as seen by its owner: it can be asked whether it still runs and stopped.
class SequenceHandle {
 public:
  SequenceHandle() = default;
  bool running() const;
  void stop();

 private:
  friend class Engine;
  explicit SequenceHandle(std::weak_ptr<detail::Task> task) : task_(std::move(task)) {}
  std::weak_ptr<detail::Task> task_;
};

}  // namespace engine
