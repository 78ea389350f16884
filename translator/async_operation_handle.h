// A synchronous stand-in for an asynchronous result: a one-shot memo over a producer function.
//
// The producer runs on the calling thread the first time the handle is stepped or read, and at
// most once between two Reset()s, whatever mix of MoveNext, Result and Current is used. A timed
// sequence can wait on the handle like on any object with `bool MoveNext()`: the first step
// computes the result and reports "not finished" (true), every later step reports "finished"
// (false), so the waiting sequence sees exactly one extra step.
#pragma once

#include <functional>
#include <utility>

#include "engine/reflect/registry.h"

namespace AdTranslator {

template <class TObject>
class AsyncOperationHandle {
 public:
  explicit AsyncOperationHandle(std::function<TObject()> handler) : Handler(std::move(handler)) {}

  // The result, computed on first use.
  TObject Result() {
    SetDone();
    return content;
  }

  // True on the step that computes the result, false on every step after it.
  bool MoveNext() {
    const bool wasDone = IsDone;
    SetDone();
    return !wasDone;
  }

  // Forgets that the result was computed (keeping it until then): the next step or read calls
  // the producer again.
  void Reset() { IsDone = false; }

  // The result as an untyped object; completes the handle like Result. A class-typed result is
  // referenced in place, so it is valid while the handle lives.
  engine::reflect::Value Current() {
    SetDone();
    return engine::reflect::TypeTraits<TObject>::read(content);
  }

 private:
  void SetDone() {
    if (IsDone) return;
    content = Handler();
    // Set after the result is stored: a producer that throws leaves the handle not computed.
    IsDone = true;
  }

  bool IsDone = false;
  TObject content{};
  std::function<TObject()> Handler;  // set once by the constructor
};

}  // namespace AdTranslator
