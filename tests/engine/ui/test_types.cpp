// Registrations of the harness's types (no tests here).
#include "ui_fixture.h"

namespace {
const bool registered = [] {
  engine::reflect::Class<uitest::Recorder>("UiRecorder").base<engine::Behaviour>();
  engine::reflect::Class<uitest::CallTarget>("CallTarget")
      .base<engine::Behaviour>()
      .method("ping", &uitest::CallTarget::ping)
      .method("take", &uitest::CallTarget::take);
  return true;
}();
}  // namespace
