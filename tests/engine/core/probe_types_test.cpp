// Registrations of the test harness's types (no tests here).
#include "core_fixture.h"

namespace {
const bool registered = [] {
  engine::reflect::Class<coretest::Probe>("Probe")
      .base<engine::Behaviour>()
      .field("label", &coretest::Probe::label)
      .field("hits", &coretest::Probe::hits)
      .method("hit", &coretest::Probe::hit)
      .method("say", &coretest::Probe::say);
  engine::reflect::Class<coretest::EarlyProbe>("EarlyProbe").base<coretest::Probe>().executionOrder(-100);
  return true;
}();
}  // namespace
