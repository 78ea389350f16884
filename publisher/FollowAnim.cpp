/*
 * Copies one animator onto another each frame. onCreate finds the follower on its own scene
 * object; onFrame then copies the definition first, the settings and parameters next, and the
 * playing states last. Parameters and states are addressed by hash, so the follower needs the
 * source's definition before either is copied.
 */
#include "publisher/FollowAnim.h"

#include "engine/core/scene_object.h"
#include "engine/reflect/registry.h"

using engine::anim::Animator;
using engine::anim::ParameterType;

void FollowAnim::onCreate() { self = object().getComponent<Animator>(); }

void FollowAnim::onFrame() {
  Animator* from = source.get();
  Animator* to = self.get();
  // Either animator may be missing or gone, in which case the frame is skipped. A source that is
  // the follower itself would only be copied onto itself.
  if (!from || !to || from == to) return;

  // The definition is assigned only on a change. rac starts null, so a source without a definition
  // leaves the follower's own in place.
  if (from->runtimeDefinition() != rac) {
    rac = from->runtimeDefinition();
    to->runtimeDefinition(rac);
  }

  to->speed = from->speed;
  to->cullingMode = from->cullingMode;
  to->updateMode = from->updateMode;
  to->applyRootMotion = from->applyRootMotion;

  for (const engine::anim::Parameter& p : from->parameters()) {
    switch (p.type) {
      case ParameterType::Float:
        to->SetFloat(p.hash, from->GetFloat(p.hash));
        break;
      case ParameterType::Int:
        to->SetInteger(p.hash, from->GetInteger(p.hash));
        break;
      case ParameterType::Bool:
        to->SetBool(p.hash, from->GetBool(p.hash));
        break;
      case ParameterType::Trigger:
        // A trigger is read as a bool. An unset one is passed over, so a trigger already pending
        // on the follower stays set.
        if (from->GetBool(p.hash)) to->SetTrigger(p.hash);
        break;
    }
  }

  // Comes after the parameters so that the source's state has the last word on each layer. A layer
  // with no valid state is left alone.
  for (int layer = 0; layer < from->layerCount(); ++layer) {
    const engine::anim::StateInfo state = from->GetCurrentState(layer);
    if (state.valid) to->Play(state.fullPathHash, layer, state.normalizedTime);
  }
}

struct FollowAnimRegistration {
  static void run() {
    using engine::reflect::Access;
    engine::reflect::Class<FollowAnim>("FollowAnim")
        .base<engine::Behaviour>()
        .field("source", &FollowAnim::source)
        .field("self", &FollowAnim::self, Access::Private)
        .property("rac", &FollowAnim::racName, nullptr, Access::Private);
  }
};

namespace {
const bool registered = [] {
  FollowAnimRegistration::run();
  return true;
}();
}  // namespace
