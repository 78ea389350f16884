// The guard against endless chains of calls that scene data can build.
//
// Scene data wires calls together by name: a button's press runs persistent calls, a cut-scene
// or an animation sends messages, a dialog's end raises an event whose subscribers start the
// next step, a delayed call runs an operation. Such wiring can lead back to where it started (a
// button whose press presses itself, two buttons that press each other, a dialog whose end starts
// it again), and the C++ stack would overflow. Every place that runs such a call opens a
// ChainedCall for it first, naming what it calls (a target address and an operation):
//
//   ChainedCall chained(target, operation);
//   if (!chained.allowed([&] { return describe(); })) return false;
//
// A call that would nest deeper than maxCallChain is refused and logged once as an error that
// names it. The chain is then unwound: every call opened inside the outermost call with the same
// target and operation (where the loop begins) is refused too, without a word, until that call
// has returned; after that everything runs as before. So a loop that fans out (a press that
// presses itself twice) ends as quickly as a straight one, and the work around the loop (the
// rest of the frame, the other subscribers of an event) goes on.
//
// One chain per thread; the engine's calls all run on its thread.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// Calls nested deeper than this are a loop in the scene data; real chains stay far below it.
inline constexpr int maxCallChain = 64;

class ChainedCall {
 public:
  // `target` and `operation` identify the call (an object and an operation name, a list of
  // subscribers and ""); `operation` must outlive the guard.
  ChainedCall(const void* target, std::string_view operation);
  ~ChainedCall();
  ChainedCall(const ChainedCall&) = delete;
  ChainedCall& operator=(const ChainedCall&) = delete;

  // Whether the call may run. When it is the one that goes too deep, `describe()` names it in the
  // error ("call Canvas/Button.Button.press"); it is not called otherwise.
  template <class Describe>
  bool allowed(const Describe& describe) {
    if (state_ == State::TooDeep) {
      reportTooDeep(describe());
      state_ = State::Refused;
    }
    return state_ == State::Runs;
  }

  // Depth of the chain on this thread (for tests).
  static int depth();

 private:
  enum class State { Runs, TooDeep, Refused };
  static void reportTooDeep(const std::string& call);
  State state_ = State::Runs;
};

}  // namespace engine
