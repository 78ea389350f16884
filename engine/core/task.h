// The frame loop's record of one started timed sequence (internal to the core).
#pragma once

#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/sequence.h"

namespace engine {

class Behaviour;

namespace detail {

struct Task {
  Engine* engine = nullptr;
  Behaviour* owner = nullptr;
  std::shared_ptr<Anchor> ownerAlive;
  Sequence::Handle root;  // owns the whole chain of frames
  Sequence::Handle leaf;  // the frame that is waiting
  Wait wait;
  long long suspendedFrame = 0;
  long long order = 0;    // start order
  bool done = false;      // finished, failed or stopped
  bool failed = false;
  bool running = false;   // being resumed right now
  bool stopAsked = false; // stopped from inside its own step

  // Destroys the coroutine frames unless they are running; then the resumer does it.
  void finish();
};

}  // namespace detail

// One delayed call by name.
struct Engine::Delayed {
  Component* owner;
  std::shared_ptr<detail::Anchor> ownerAlive;
  std::string operation;
  double dueTime;
  double interval;  // < 0: once
  long long scheduledFrame;
  long long order;
  bool cancelled = false;
};

}  // namespace engine
