/*
 * Registers Probe as "PublisherProbe" while statics initialise, so that its three methods can be
 * reached by name.
 */
#include "probe.h"

#include "engine/reflect/registry.h"

namespace {
const bool registered = [] {
  using publishertest::Probe;
  engine::reflect::Class<Probe>("PublisherProbe")
      .base<engine::Behaviour>()
      .method("Take", &Probe::Take)
      .method("TakeAny", &Probe::TakeAny)
      .method("Ping", &Probe::Ping);
  return true;
}();
}  // namespace
