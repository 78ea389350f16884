// Member-model registrations of the harness's components (no tests here).
#include "anim_fixture.h"

namespace {
// Initialising this constant runs the registrations during program start-up, before a test looks a
// member up by name.
const bool registered = [] {
  engine::reflect::Class<animtest::Glow>("AnimTestGlow")
      .base<engine::Behaviour>()
      .field("intensity", &animtest::Glow::intensity)
      .field("tint", &animtest::Glow::tint)
      .field("lit", &animtest::Glow::lit)
      .field("level", &animtest::Glow::level)
      .field("label", &animtest::Glow::label);
  // Timeline markers reach these by their registered names, as with component "AnimTestReceiver"
  // and operation "hit".
  engine::reflect::Class<animtest::Receiver>("AnimTestReceiver")
      .base<engine::Behaviour>()
      .method("hit", &animtest::Receiver::hit)
      .method("say", &animtest::Receiver::say);
  return true;
}();
}  // namespace
