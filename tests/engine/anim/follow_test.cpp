// A follower built on the animator's public surface, the way a scene utility mirrors one state
// machine with another: the surface must be enough for it to move in step with its source.
#include <gtest/gtest.h>

#include "anim_fixture.h"

using animtest::World;
using engine::anim::Animator;
using engine::anim::ParameterType;

namespace {

// Copies in a fixed order each frame: definition, settings, parameters, then state and time per
// layer. The definition goes first because the hashes and layer numbers that follow belong to it,
// and because a swap puts the layers back to their default states.
class Mirror : public engine::Behaviour {
 public:
  engine::Handle<Animator> source;
  engine::Handle<Animator> self;
  // The definition last handed over. Holding it by shared_ptr keeps the object alive, so its
  // address cannot be reused by a new definition and comparing pointers is enough to notice a
  // change.
  std::shared_ptr<const engine::anim::StateMachineDefinition> copied;

 protected:
  // Looks only at its own object, so the test adds the Animator before the Mirror.
  void onCreate() override { self = object().getComponent<Animator>(); }
  void onFrame() override {
    Animator* from = source.get();
    Animator* to = self.get();
    // Nothing is copied until both ends exist, nor when an animator is set as its own source.
    if (!from || !to || from == to) return;
    if (from->runtimeDefinition() != copied) {
      copied = from->runtimeDefinition();
      to->runtimeDefinition(copied);
    }
    to->speed = from->speed;
    to->cullingMode = from->cullingMode;
    to->updateMode = from->updateMode;
    to->applyRootMotion = from->applyRootMotion;
    for (const auto& p : from->parameters()) {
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
          // Only a set trigger is passed on. An unset one does not reset the follower's, whose own
          // transitions use it up.
          if (from->GetBool(p.hash)) to->SetTrigger(p.hash);
          break;
      }
    }
    for (int layer = 0; layer < from->layerCount(); ++layer) {
      const auto state = from->GetCurrentState(layer);
      // Passing a time places the layer exactly there even if it already plays that state, so
      // differences cannot build up from frame to frame.
      to->Play(state.fullPathHash, layer, state.normalizedTime);
    }
  }
};

// The initialiser runs before the tests do, so the type is registered by the time one of them adds
// the component.
const bool registered = [] {
  engine::reflect::Class<Mirror>("AnimTestMirror").base<engine::Behaviour>();
  return true;
}();

// While idle, y rises from 0 to 1, so the height of the object shows the time of its state.
const char* machine =
    R"({"parameters": [{"name": "pantek", "type": "trigger"}, {"name": "gerak", "type": "bool"}],
  "layers": [{"name": "Base", "states": [
    {"name": "idle", "loop": true, "clip": {"curves": [{"path": "", "property": "position",
      "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 1, 0]}]}]}},
    {"name": "swing", "clip": {"length": 0.5, "curves": []}}],
    "transitions": [{"from": "*", "to": "swing", "conditions": [{"parameter": "pantek", "mode": "if"}]},
                    {"from": "swing", "to": "idle", "exitTime": 1}]}]})";

TEST(AnimatorFollower, AFollowerMovesInStepWithItsSource) {
  World w;
  w.write("animation/axe.json", machine);
  w.write("animation/other.json", R"({"layers": [{"states": [{"name": "still"}]}]})");
  Animator& source = w.animated("axe", "Source");
  source.speed = 1.5f;
  auto& follower = w.object("Follower");
  auto* self = follower.addComponent<Animator>();
  auto* mirror = follower.addComponent<Mirror>();
  mirror->source = &source;
  w.frame(10);
  EXPECT_EQ(self->definition(), "axe");
  EXPECT_FLOAT_EQ(self->speed, 1.5f);
  EXPECT_EQ(self->GetCurrentState().name, "idle");
  EXPECT_DOUBLE_EQ(self->GetCurrentState().normalizedTime, source.GetCurrentState().normalizedTime);
  EXPECT_FLOAT_EQ(follower.transform().localPosition().y, source.transform().localPosition().y);

  source.SetTrigger("pantek");  // as game code does before the frame's animation step
  w.frame();
  EXPECT_EQ(source.GetCurrentState().name, "swing");
  EXPECT_EQ(self->GetCurrentState().name, "swing")
      << "the follower took the trigger in the same frame";
  EXPECT_FALSE(self->GetBool("pantek")) << "and its own machine used it up";
  // At speed 1.5 the half-second swing moves on by 3/64 of its length per frame and ends after 22
  // frames, so within these 30 both machines have returned to idle by their own transitions.
  w.frame(30);
  EXPECT_EQ(self->GetCurrentState().name, source.GetCurrentState().name);
  EXPECT_DOUBLE_EQ(self->GetCurrentState().normalizedTime, source.GetCurrentState().normalizedTime);

  source.definition("other");
  w.frame();
  EXPECT_EQ(self->definition(), "other");
  // The definition object itself is shared, not a copy with equal contents.
  EXPECT_EQ(self->runtimeDefinition(), source.runtimeDefinition());
  EXPECT_EQ(self->GetCurrentState().name, "still");
}

}  // namespace
