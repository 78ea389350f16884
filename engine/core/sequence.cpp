/*
 * Runs timed sequences, which are coroutines, and delayed calls by operation name. A Task ties a
 * sequence to its owner and records the root coroutine, the innermost one that is suspended and
 * what it waits for. Each wait goes through suspendOn into the Task; runSequences later tests it
 * and resumes the innermost coroutine, and a child that ends hands control to its parent. A
 * coroutine is not destroyed during its own step: finish then only marks the Task, and whoever
 * resumed it calls finish again afterwards.
 */
#include "engine/core/sequence.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/task.h"

namespace engine {

// ---- coroutine plumbing ------------------------------------------------------------------------

std::coroutine_handle<> Sequence::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  promise_type& p = h.promise();
  // A child that ended well passes control straight to its parent. After a failure the parent
  // stays suspended, and the no-op handle returns control to whoever called resume().
  if (p.continuation && p.task && !p.task->failed) return p.continuation;
  if (p.task && !p.continuation) p.task->done = true;
  return std::noop_coroutine();
}

void Sequence::promise_type::unhandled_exception() {
  std::string what = "unknown exception";
  try {
    // Throws the current exception again, only to learn its type and text.
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  if (task) {
    task->failed = true;
    task->done = true;
    // The owner may be gone by now, so it is asked for its description only while the anchor says
    // it is alive.
    const std::string owner = task->ownerAlive && task->ownerAlive->alive && task->owner
                                  ? task->owner->describe()
                                  : std::string("?");
    log::error(owner + ": timed sequence ended by an exception: " + what);
  } else {
    log::error("timed sequence ended by an exception: " + what);
  }
}

std::coroutine_handle<> Sequence::ChildAwaiter::await_suspend(Handle parent) noexcept {
  // The child shares its parent's task, so its waits are recorded where runSequences looks.
  // Returning the child's handle starts it at once.
  child.promise().task = parent.promise().task;
  child.promise().continuation = parent;
  return child;
}

void detail::suspendOn(Sequence::Handle h, Wait wait) {
  Task* task = h.promise().task;
  if (!task) return;  // a sequence that was never started does not run
  // The innermost coroutine is the one to resume; its parents are waiting for it and not for the
  // clock.
  task->leaf = h;
  task->wait = std::move(wait);
  task->suspendedFrame = task->engine->time().frame;
}

double detail::scaledNow(Sequence::Handle h) {
  Task* task = h.promise().task;
  return task ? task->engine->time().now : 0;
}

long long detail::frameNow(Sequence::Handle h) {
  Task* task = h.promise().task;
  return task ? task->engine->time().frame : 0;
}

void detail::Task::finish() {
  done = true;
  // Destroying a coroutine while it executes is undefined behaviour, so a stop from inside the
  // step is only noted.
  if (running) {
    stopAsked = true;
    return;
  }
  if (root) {
    // The handles are cleared before destroy, because destructors of the coroutine's locals may
    // call stop() again; that call then finds no root.
    Sequence::Handle r = root;
    root = {};
    leaf = {};
    r.destroy();
  }
}

bool SequenceHandle::running() const {
  // The handle holds a weak reference, so a task the engine has dropped counts as not running.
  auto t = task_.lock();
  return t && !t->done;
}

void SequenceHandle::stop() {
  if (auto t = task_.lock()) t->finish();
}

// ---- the engine's side -------------------------------------------------------------------------

SequenceHandle Engine::startSequence(Behaviour& owner, Sequence sequence) {
  if (!sequence.valid()) return {};
  if (!owner.object().activeInHierarchy() || !owner.object().scene().live()) {
    log::error(owner.describe() + ": a timed sequence cannot start while its object is inactive");
    return {};
  }
  auto task = std::make_shared<detail::Task>();
  task->engine = this;
  task->owner = &owner;
  task->ownerAlive = owner.anchor();
  // From here the task owns the coroutine, and finish() destroys it.
  task->root = sequence.release();
  // Must be set before the first resume: without a task, suspendOn records nothing.
  task->root.promise().task = task.get();
  task->leaf = task->root;
  task->suspendedFrame = time_.frame;
  static long long started = 0;
  task->order = ++started;
  // Listed before the first step, so that stopSequencesOf finds the task if that step deactivates
  // its owner.
  tasks_.push_back(task);
  // The first step runs now, inside the caller.
  task->running = true;
  task->root.resume();
  task->running = false;
  // The sequence ended or was stopped within its first step. The coroutine is freed now, while the
  // list entry stays until runSequences sweeps it out.
  if (task->done) task->finish();
  return SequenceHandle(task);
}

void Engine::stopSequencesOf(const Component& owner) {
  for (auto& t : tasks_)
    if (!t->done && t->owner == &owner) t->finish();
}

namespace {

bool due(const detail::Wait& w, const Time& time, long long suspendedFrame) {
  using Kind = detail::Wait::Kind;
  if (time.frame <= suspendedFrame) return false;  // never in the frame it suspended
  switch (w.kind) {
    case Kind::None:
      return true;
    // Ten steps of 0.1 add up to 0.9999999999999999; without the tolerance a wait due at 1.0 would
    // end one frame late.
    case Kind::Seconds:
      // A small tolerance so that waits that are whole multiples of the step land exactly.
      return time.now + 1e-9 >= w.dueTime;
    case Kind::Frames:
      return time.frame >= w.dueFrame;
    case Kind::Until:
      return w.condition();
    // The opposite of Until: this wait lasts as long as the condition returns true.
    case Kind::Stepped:
      return !w.condition();
  }
  return true;
}

}  // namespace

void Engine::runSequences() {
  // Sequences started during this pass lie beyond `count` and wait for the next one. They may also
  // move the list's storage, hence the index and the copied shared pointer.
  const std::size_t count = tasks_.size();
  for (std::size_t i = 0; i < count; ++i) {
    std::shared_ptr<detail::Task> task = tasks_[i];
    if (task->done) continue;
    if (!task->ownerAlive->alive) {
      task->finish();
      continue;
    }
    bool ready = false;
    try {
      // The condition is the game's own code and may throw; that ends this sequence and the others
      // go on.
      ready = due(task->wait, time_, task->suspendedFrame);
    } catch (const std::exception& e) {
      log::error(task->owner->describe() + ": a timed sequence's wait failed: " + e.what());
      task->finish();
      continue;
    }
    if (!ready) continue;
    // Cleared before the resume, which may store the next wait through suspendOn; clearing
    // afterwards would wipe that out.
    task->wait = {};
    task->running = true;
    task->leaf.resume();
    task->running = false;
    if (task->done || task->stopAsked) {
      task->stopAsked = false;
      task->finish();
    }
  }
  std::erase_if(tasks_, [](const std::shared_ptr<detail::Task>& t) { return t->done && !t->running; });
}

// ---- delayed calls -----------------------------------------------------------------------------


void Engine::invokeLater(Component& owner, const std::string& operation, double delay, double interval) {
  static long long scheduled = 0;
  // A negative delay counts as zero. The counter gives each call a rising number that settles ties
  // between equal due times.
  auto d = std::make_unique<Delayed>(Delayed{&owner, owner.anchor(), operation, time_.now + std::max(0.0, delay),
                                             interval, time_.frame, ++scheduled});
  delayed_.push_back(std::move(d));
}

void Engine::cancelInvoke(const Component& owner, const std::string* operation) {
  // Only marks the entries. runDelayedCalls may be holding plain pointers to them, and it frees
  // them in its final sweep.
  for (auto& d : delayed_)
    if (d->owner == &owner && (!operation || d->operation == *operation)) d->cancelled = true;
}

bool Engine::isInvoking(const Component& owner, const std::string& operation) const {
  return std::any_of(delayed_.begin(), delayed_.end(), [&](const std::unique_ptr<Delayed>& d) {
    return !d->cancelled && d->owner == &owner && d->operation == operation && d->ownerAlive->alive;
  });
}

void Engine::dropDelayedCallsOf(const Component& owner) { cancelInvoke(owner, nullptr); }

void Engine::runDelayedCalls() {
  // Calls that fall due this frame run by due time, then by the order they were made.
  std::vector<Delayed*> ready;
  for (auto& d : delayed_) {
    if (d->cancelled || !d->ownerAlive->alive) {
      d->cancelled = true;
      continue;
    }
    // The frame check keeps a call with zero delay from running in the frame it was made.
    if (time_.frame > d->scheduledFrame && time_.now + 1e-9 >= d->dueTime) ready.push_back(d.get());
  }
  std::stable_sort(ready.begin(), ready.end(), [](const Delayed* a, const Delayed* b) {
    return a->dueTime != b->dueTime ? a->dueTime < b->dueTime : a->order < b->order;
  });
  for (Delayed* d : ready) {
    // Checked again, since a call made earlier in this pass may have cancelled this one or
    // destroyed its owner.
    if (d->cancelled || !d->ownerAlive->alive) continue;
    Component& owner = *d->owner;
    // A negative interval means a single call. The entry is updated before the operation runs, so
    // a cancelInvoke from inside it holds. A repeat due at 2.0 with interval 0.5 that runs at 2.03
    // is next due at 2.5, not 2.53.
    if (d->interval < 0) {
      d->cancelled = true;
    } else {
      // Repeats keep their rhythm; a zero interval repeats every frame.
      d->dueTime = d->interval > 0 ? d->dueTime + d->interval : time_.now;
      d->scheduledFrame = time_.frame;
    }
    const reflect::Member* method = nullptr;
    // A method of this name that takes arguments is passed over, as a delayed call has none to
    // give.
    for (const reflect::Member* m : owner.type().instanceLookup(d->operation))
      if (m->isMethod() && m->parameterCount() == 0) {
        method = m;
        break;
      }
    if (!method) {
      log::error(owner.describe() + ": no operation \"" + d->operation + "\" without arguments for a delayed call");
      d->cancelled = true;
      continue;
    }
    guarded(owner, d->operation.c_str(), [&] { method->call(reflect::Value::ref(&owner)); });
  }
  std::erase_if(delayed_, [](const std::unique_ptr<Delayed>& d) { return d->cancelled; });
}

}  // namespace engine
