// A callback for a message from the native host: an id, the action to run when the message of
// that id arrives, and the requests that go with it. AdEvent::AdEventManager keeps them.
#pragma once

#include <functional>
#include <string>

namespace AdEvent {

class CallbackEvent {
 public:
  // An event with a fresh id: random, in the 8-4-4-4-12 hexadecimal form
  // ("3f2b9c1e-07d4-4a51-9e0b-6c2d8f1a4b75"), drawn from the running engine's random numbers so
  // that a run repeats with its seed.
  CallbackEvent();

  std::string id;
  std::function<void()> action;

  // Asks the SDK for a rewarded video whose grant is the message of this event's id.
  void Post() const;
  // Unregisters this event's id from the registry.
  void Release() const;

  static std::string FreshId();
};

}  // namespace AdEvent
