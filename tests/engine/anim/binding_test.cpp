// What an animator writes to when the objects below it change while it plays: its resolved
// places must follow the paths as they stand, never a part that left or was freed.
#include <gtest/gtest.h>

#include "anim_fixture.h"
#include "engine/core/log.h"

using animtest::Glow;
using animtest::World;
using engine::anim::Animator;

namespace {

// Arm's position and Lamp's glow follow the state's normalised time: z = x = intensity = t.
const char* reach =
    R"({"layers": [{"states": [{"name": "reach", "loop": true, "clip": {"length": 1, "curves": [
  {"path": "Body/Arm", "property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [1, 0, 1]}]},
  {"path": "Lamp", "property": "field", "component": "AnimTestGlow", "field": "intensity",
   "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]}]}}]}]})";

// Keys a leg instead of the arm.
const char* stride =
    R"({"layers": [{"states": [{"name": "stride", "loop": true, "clip": {"length": 1, "curves": [
  {"path": "Body/Leg", "property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 2, 0]}]}]}}]}]})";

struct Rig {
  World& w;
  engine::SceneObject& root = w.object("Rig");
  engine::SceneObject& body = w.object("Body", &root);
  engine::SceneObject& arm = w.object("Arm", &body);
  engine::SceneObject& leg = w.object("Leg", &body);
  engine::SceneObject& lamp = w.object("Lamp", &root);
  Animator& animator = *root.addComponent<Animator>();

  explicit Rig(World& world) : w(world) {
    w.write("animation/reach.json", reach);
    w.write("animation/stride.json", stride);
    EXPECT_TRUE(animator.definition("reach"));
  }
  double t() const { return animator.GetCurrentState().normalizedTime; }
};

float z(const engine::SceneObject& o) { return o.transform().localPosition().z; }

// A part is animated in a frame when its z is the state's time after it, and left alone when it
// keeps the value it was given before.
constexpr float untouched = -7;

TEST(AnimatorBindings, APartFollowsItsPathThroughReparentingRenamingAndDestruction) {
  struct Case {
    const char* what;
    // Changes the rig; returns the part that now stands at Body/Arm (nullptr: none).
    engine::SceneObject* (*change)(Rig&);
  };
  const Case cases[] = {
      {"the arm moved to the root's other child",
       [](Rig& r) -> engine::SceneObject* {
         r.arm.transform().setParent(&r.lamp.transform());
         return nullptr;
       }},
      {"the arm moved out of the rig, another arm put in its place",
       [](Rig& r) -> engine::SceneObject* {
         r.arm.transform().setParent(nullptr);
         return &r.w.object("Arm", &r.body);
       }},
      {"the arm renamed, the leg renamed to Arm",
       [](Rig& r) -> engine::SceneObject* {
         r.arm.name("OldArm");
         r.leg.name("Arm");
         return &r.leg;
       }},
      {"the arm destroyed, a new one made",
       [](Rig& r) -> engine::SceneObject* {
         r.arm.destroy();
         r.w.frame();  // freed at the end of this frame
         return &r.w.object("Arm", &r.body);
       }},
      {"the body destroyed with the arm",
       [](Rig& r) -> engine::SceneObject* {
         r.body.destroy();
         r.w.frame();
         return nullptr;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World w;
    Rig r(w);
    w.frame(8);
    ASSERT_FLOAT_EQ(z(r.arm), static_cast<float>(r.t())) << "animated before the change";
    const bool armSurvives = std::string(c.what).find("destroyed") == std::string::npos;
    engine::SceneObject* now = c.change(r);
    if (armSurvives) r.arm.transform().localPosition({0, 0, untouched});
    if (now) now->transform().localPosition({0, 0, untouched});
    w.frame(4);
    if (armSurvives && now != &r.arm) {
      EXPECT_FLOAT_EQ(z(r.arm), untouched) << "a part that left the path is left alone";
    }
    if (now) {
      EXPECT_FLOAT_EQ(z(*now), static_cast<float>(r.t())) << "the part now at the path";
    }
    EXPECT_EQ(r.animator.GetCurrentState().name, "reach");
  }
}

TEST(AnimatorBindings, MovingTheAnimatedObjectItselfKeepsItsPartsAnimated) {
  World w;
  Rig r(w);
  auto& holder = w.object("Holder");
  w.frame(4);
  r.root.transform().setParent(&holder.transform());
  w.frame(4);
  EXPECT_FLOAT_EQ(z(r.arm), static_cast<float>(r.t()));
  // And out again, as a root of the scene.
  r.root.transform().setParent(nullptr);
  holder.destroy();
  w.frame(4);
  EXPECT_FLOAT_EQ(z(r.arm), static_cast<float>(r.t()));
}

TEST(AnimatorBindings, AComponentKeyedByTypeIsFoundWhenAddedAndDroppedWhenDestroyed) {
  World w;
  engine::log::Capture log;
  Rig r(w);
  w.frame(4);
  const auto missing = [&] {
    int n = 0;
    for (const auto& e : log.entries())
      n += e.message.find("keys Lamp AnimTestGlow.intensity, which is not there") !=
           std::string::npos;
    return n;
  };
  EXPECT_EQ(missing(), 1);
  Glow* glow = r.lamp.addComponent<Glow>();
  w.frame(4);
  EXPECT_FLOAT_EQ(glow->intensity, static_cast<float>(r.t())) << "the glow added later is animated";
  glow->destroy();
  w.frame(4);  // freed at the end of the first; nothing may write to it after
  auto* again = r.lamp.addComponent<Glow>();
  w.frame();
  EXPECT_FLOAT_EQ(again->intensity, static_cast<float>(r.t()));
  EXPECT_EQ(missing(), 1) << "resolving again does not repeat the warning";
}

TEST(AnimatorBindings, ASwappedDefinitionWritesWhatItKeysAndLeavesTheRestAlone) {
  World w;
  Rig r(w);
  w.frame(8);
  ASSERT_TRUE(r.animator.definition("stride"));
  r.arm.transform().localPosition({0, 0, untouched});
  w.frame(8);
  EXPECT_FLOAT_EQ(z(r.arm), untouched) << "the old definition's part";
  EXPECT_FLOAT_EQ(r.leg.transform().localPosition().y, static_cast<float>(2 * r.t()));
  // Back to the first: it starts again and binds its own places.
  ASSERT_TRUE(r.animator.definition("reach"));
  r.leg.transform().localPosition({0, untouched, 0});
  w.frame(8);
  EXPECT_FLOAT_EQ(r.animator.GetCurrentState().normalizedTime, 0.125f);
  EXPECT_FLOAT_EQ(z(r.arm), 0.125f);
  EXPECT_FLOAT_EQ(r.leg.transform().localPosition().y, untouched);
}

}  // namespace
