/*
 * Switches a lamp from a coroutine started on each activation or from messages sent by name; both
 * go through set, which keeps state, count and log line in step.
 */
#include "app/flicker_lamp.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace lamplight {

void FlickerLamp::say(std::string text) {
  engine::log::info(label + " hears: " + text);
  lastHeard = std::move(text);
}

void FlickerLamp::toggle() { set(!lit); }

void FlickerLamp::set(bool on) {
  lit = on;
  ++switches;
  engine::log::info(label + (on ? ": on" : ": off"));
}

// The sequence ends with the lamp's object, so it starts afresh on every activation.
void FlickerLamp::onEnable() {
  // With cycles at 0, an empty pattern would spin in flicker without ever reaching a co_await.
  if (pattern.empty()) {
    engine::log::warning(label + ": the flicker pattern is empty; the lamp stays as it is");
    return;
  }
  startSequence(flicker());
}

engine::Sequence FlickerLamp::flicker() {
  // Zero or a negative count satisfies the first test every time, so the loop never ends.
  for (int cycle = 0; cycles <= 0 || cycle < cycles; ++cycle) {
    for (std::size_t i = 0; i < pattern.size(); ++i) {
      set(i % 2 == 0);
      co_await engine::wait(pattern[i]);
    }
  }
  // An even-sized pattern ends dark: the default four entries, run twice, make 8 switches, and
  // this adds a ninth.
  if (!lit) set(true);
  engine::log::info(label + ": steady");
}

namespace {
const bool registered = [] {
  engine::reflect::Class<FlickerLamp>("FlickerLamp")
      .base<engine::Behaviour>()
      .field("label", &FlickerLamp::label)
      .field("pattern", &FlickerLamp::pattern)
      .field("cycles", &FlickerLamp::cycles)
      .field("lit", &FlickerLamp::lit)
      .field("switches", &FlickerLamp::switches)
      .field("lastHeard", &FlickerLamp::lastHeard)
      .method("say", &FlickerLamp::say)
      .method("toggle", &FlickerLamp::toggle);
  return true;
}();
}  // namespace

}  // namespace lamplight
