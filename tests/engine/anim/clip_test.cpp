/*
 * Plays small state machines on real scene objects and checks the values that clips write, from
 * plain keys through blending, culling and root motion to clip events. Each test writes its JSON
 * into the world's own folder, puts an animator on an object and steps the engine by 1/64 s, so
 * the expected values follow from the number of frames. The definition must be written before an
 * animator asks for it, and the objects' names must match the paths in the clip. The world runs
 * its first frame before any animator exists, so playback starts with the frames a test runs
 * itself.
 */
#include <gtest/gtest.h>

#include "anim_fixture.h"
#include "engine/core/log.h"
#include "engine/visual/light.h"

using animtest::Glow;
using animtest::World;
using engine::anim::Animator;

namespace {

// A one-second clip keying a descendant's position, a grandchild's active flag, the object's own
// scale and the fields of a component on another descendant.
const char* pose = R"({"kind": "clip", "length": 1, "curves": [
  {"path": "Arm", "property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [2, 4, 6]}]},
  {"path": "Arm/Hand", "property": "active", "keys": [{"time": 0, "value": true}, {"time": 0.5, "value": false}]},
  {"property": "scale", "keys": [{"time": 0, "value": [1, 1, 1]}, {"time": 1, "value": [3, 3, 3]}]},
  {"path": "Lamp", "property": "field", "component": "AnimTestGlow", "field": "intensity",
   "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 2}]},
  {"path": "Lamp", "property": "field", "component": "AnimTestGlow", "field": "tint",
   "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [1, 0.5, 0, 0]}]},
  {"path": "Lamp", "property": "field", "component": "AnimTestGlow", "field": "level",
   "keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 3}]},
  {"path": "Lamp", "property": "field", "component": "AnimTestGlow", "field": "lit",
   "keys": [{"time": 0, "value": false}, {"time": 0.5, "value": true}]}
]})";

// Plain pointers to objects that belong to the world's scene, so a rig must not be used after its
// world is gone.
struct Rig {
  Animator* animator;
  engine::SceneObject* root;
  engine::SceneObject* arm;
  engine::SceneObject* hand;
  Glow* glow;
};

// Builds the tree that the clips' paths name: Arm, Arm/Hand and Lamp below the animated root. The
// whole tree stands before the definition is set, so a definition that uses these paths finds its
// targets.
Rig makeRig(World& w, const std::string& definition) {
  Rig r{};
  r.root = &w.object("Rig");
  r.arm = &w.object("Arm", r.root);
  r.hand = &w.object("Hand", r.arm);
  r.glow = w.object("Lamp", r.root).addComponent<Glow>();
  r.animator = r.root->addComponent<Animator>();
  EXPECT_TRUE(r.animator->definition(definition));
  return r;
}

TEST(AnimatorClips, KeyedPositionsActiveFlagsAndFieldsFollowTheClip) {
  World w;
  w.write("animation/pose.json", pose);
  w.write("animation/poser.json", R"({"layers": [{"states": [{"name": "go", "clip": "pose"}]}]})");
  Rig r = makeRig(w, "poser");
  // A quarter of the way, numbers are interpolated: x is 2 * 0.25 = 0.5 and the scale is 1 + 2 *
  // 0.25 = 1.5. The first tint key has no alpha, so alpha runs from 1 to 0 and stands at 0.75.
  w.frame(16);  // 0.25 s
  EXPECT_FLOAT_EQ(r.arm->transform().localPosition().x, 0.5f);
  EXPECT_FLOAT_EQ(r.arm->transform().localPosition().y, 1.0f);
  EXPECT_FLOAT_EQ(r.arm->transform().localPosition().z, 1.5f);
  EXPECT_FLOAT_EQ(r.root->transform().localScale().x, 1.5f);
  EXPECT_TRUE(r.hand->activeSelf());
  EXPECT_FLOAT_EQ(r.glow->intensity, 0.5f);
  EXPECT_FLOAT_EQ(r.glow->tint.r, 0.25f);
  EXPECT_FLOAT_EQ(r.glow->tint.g, 0.125f);
  EXPECT_FLOAT_EQ(r.glow->tint.a, 0.75f) << "alpha left out of a key is 1";
  EXPECT_EQ(r.glow->level, 0) << "ints step";
  EXPECT_FALSE(r.glow->lit);

  w.frame(15);  // 31/64 s: steps still hold the earlier key
  EXPECT_TRUE(r.hand->activeSelf());
  EXPECT_EQ(r.glow->level, 0);
  w.frame();  // 0.5 s
  EXPECT_FALSE(r.hand->activeSelf());
  EXPECT_EQ(r.glow->level, 3);
  EXPECT_TRUE(r.glow->lit);
  EXPECT_FLOAT_EQ(r.glow->intensity, 1.0f);

  // By now 96 steps have run. The pose stays at the clip's end, but the normalised time goes on to
  // 1.5, which is why the check asks for more than 1.
  w.frame(64);  // a state that does not loop holds its last frame
  EXPECT_FLOAT_EQ(r.arm->transform().localPosition().z, 6.0f);
  EXPECT_FLOAT_EQ(r.glow->intensity, 2.0f);
  EXPECT_GT(r.animator->GetCurrentState().normalizedTime, 1.0);
}

// The clip has seven curves, and this rig has just the root and Arm. The curves for the arm's
// position and the root's scale play; the other five lack a target and give one warning each,
// although the clip is applied in each of the 32 frames.
TEST(AnimatorClips, MissingTargetsWarnOnceAndTheRestStillPlays) {
  World w;
  w.write("animation/pose.json", pose);
  w.write("animation/poser.json",
          R"({"layers": [{"states": [{"name": "go", "clip": "pose", "loop": true}]}]})");
  auto& root = w.object("Rig");
  auto& arm = w.object("Arm", &root);
  auto* a = root.addComponent<Animator>();
  // The capture starts before the definition is set, so that warnings from loading or binding are
  // counted as well as those from playing.
  engine::log::Capture log;
  ASSERT_TRUE(a->definition("poser"));
  w.frame(32);
  EXPECT_FLOAT_EQ(arm.transform().localPosition().y, 2.0f);
  int warnings = 0;
  // The comparison adds 1 for a warning and 0 for any other entry.
  for (auto& e : log.entries()) warnings += e.level == engine::log::Level::Warning;
  EXPECT_EQ(warnings, 5) << "Arm/Hand and four fields of Lamp, each once";
  EXPECT_TRUE(
      log.contains("Rig (Animator): state machine \"poser\" keys Arm/Hand active, which is not "
                   "there: no object \"Arm/Hand\" under Rig"));
}

// The upper layer weighs 0.25 and the base keeps 0.75 of the arm's position. With state a the
// height is 0.25 * 4 = 1, and the upper layer's x of 0 pulls the base's x down to three quarters.
TEST(AnimatorClips, CrossFadeAndLayerWeightBlend) {
  World w;
  w.write("animation/blend.json", R"({
    "parameters": [{"name": "go", "type": "bool"}],
    "layers": [
      {"name": "Base", "states": [
         {"name": "a", "loop": true, "clip": {"curves": [{"path": "Arm", "property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}]}]}},
         {"name": "b", "loop": true, "clip": {"curves": [{"path": "Arm", "property": "position", "keys": [{"time": 0, "value": [8, 0, 0]}]}]}}],
       "transitions": [{"from": "a", "to": "b", "duration": 0.5, "conditions": [{"parameter": "go", "mode": "if"}]}]},
      {"name": "Over", "weight": 0.25, "states": [
         {"name": "up", "loop": true, "clip": {"curves": [{"path": "Arm", "property": "position", "keys": [{"time": 0, "value": [0, 4, 0]}]}]}}]}
    ]})");
  Rig r = makeRig(w, "blend");
  w.frame();
  EXPECT_FLOAT_EQ(r.arm->transform().localPosition().y, 1.0f) << "a quarter of the upper layer";
  EXPECT_FLOAT_EQ(r.arm->transform().localPosition().x, 0.0f);
  r.animator->SetBool("go", true);
  // This frame starts the fade without advancing it, so the 16 frames after it are 0.25 s of the
  // 0.5 s and the check at the middle is exact.
  w.frame();
  EXPECT_TRUE(r.animator->IsInTransition());
  EXPECT_EQ(r.animator->GetNextState().name, "b");
  w.frame(16);  // halfway through the half-second fade
  EXPECT_EQ(r.animator->GetCurrentState().name, "a");
  // Halfway between 0 and 8 the base layer gives 4, and its share of 0.75 leaves 3; after the fade
  // it is 0.75 * 8 = 6.
  EXPECT_FLOAT_EQ(r.arm->transform().localPosition().x, 0.75f * 4.0f);
  w.frame(16);
  EXPECT_FALSE(r.animator->IsInTransition());
  EXPECT_EQ(r.animator->GetCurrentState().name, "b");
  EXPECT_FLOAT_EQ(r.arm->transform().localPosition().x, 0.75f * 8.0f);
  EXPECT_FLOAT_EQ(r.arm->transform().localPosition().y, 1.0f);
}

// A curve without a path keys the animator's own object. The clip gives no length, and its last
// key at 1 s sets it, so z equals the normalised time within a pass.
const char* mover = R"({"layers": [{"states": [{"name": "move", "loop": true, "clip": {"curves": [
  {"property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 0, 1]}]}]}}]}]})";

// Disabling freezes the clock as well as the writing. After 16 frames the time is 0.25 and stays
// there for the 24 disabled ones; enabled again, it goes on to 0.25 + 8 / 64 = 0.375 and the value
// set by hand is overwritten.
TEST(AnimatorClips, ADisabledAnimatorHoldsItsStateAndPose) {
  World w;
  w.write("animation/mover.json", mover);
  Animator& a = w.animated("mover");
  w.frame(16);
  a.enabled(false);
  w.frame(20);
  EXPECT_DOUBLE_EQ(a.GetCurrentState().normalizedTime, 0.25);
  EXPECT_FLOAT_EQ(a.transform().localPosition().z, 0.25f);
  a.transform().localPosition({0, 0, 9});
  w.frame(4);
  EXPECT_FLOAT_EQ(a.transform().localPosition().z, 9.0f) << "nothing is written while disabled";
  a.enabled(true);
  w.frame(8);
  EXPECT_DOUBLE_EQ(a.GetCurrentState().normalizedTime, 0.375);
  EXPECT_FLOAT_EQ(a.transform().localPosition().z, 0.375f);
}

// One row of clock and culling settings with the outcome expected of them; written tells whether
// the clip's position reached the object.
struct ClockCase {
  const char* what;
  engine::anim::UpdateMode mode;
  double timeScale;
  float speed;
  engine::anim::CullingMode culling;
  bool visible;
  double normalized;  // after 8 frames
  bool written;
};

// Eight frames are 0.125 s, which the time scale and the speed multiply: half the scale gives
// 0.0625, double speed 0.25. Unscaled time ignores the pause. Culling matters just while the
// object is unseen: CullUpdateTransforms lets time run but writes nothing, CullCompletely stops
// both.
TEST(AnimatorClips, ClockSpeedAndCullingDecideWhatAdvancesAndWhatIsWritten) {
  using engine::anim::CullingMode;
  using engine::anim::UpdateMode;
  const ClockCase cases[] = {
      {"scaled time", UpdateMode::Normal, 1, 1, CullingMode::AlwaysAnimate, true, 0.125, true},
      {"scaled time, paused", UpdateMode::Normal, 0, 1, CullingMode::AlwaysAnimate, true, 0, true},
      {"unscaled time, paused", UpdateMode::UnscaledTime, 0, 1, CullingMode::AlwaysAnimate, true,
       0.125, true},
      {"half time scale", UpdateMode::Normal, 0.5, 1, CullingMode::AlwaysAnimate, true, 0.0625,
       true},
      {"double speed", UpdateMode::Normal, 1, 2, CullingMode::AlwaysAnimate, true, 0.25, true},
      {"unseen, always animate", UpdateMode::Normal, 1, 1, CullingMode::AlwaysAnimate, false, 0.125,
       true},
      {"unseen, cull writes", UpdateMode::Normal, 1, 1, CullingMode::CullUpdateTransforms, false,
       0.125, false},
      {"unseen, cull all", UpdateMode::Normal, 1, 1, CullingMode::CullCompletely, false, 0, false},
      {"seen, cull all", UpdateMode::Normal, 1, 1, CullingMode::CullCompletely, true, 0.125, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    World w;
    w.write("animation/mover.json", mover);
    Animator& a = w.animated("mover");
    // The clip keeps z between 0 and 1, so -5 marks an object that was not written. The paused row
    // relies on this: its time stays 0, yet z must become 0.
    a.transform().localPosition({0, 0, -5});
    a.updateMode = c.mode;
    a.speed = c.speed;
    a.cullingMode = c.culling;
    a.visible = c.visible;
    w.engine.timeScale(c.timeScale);
    w.frame(8);
    EXPECT_DOUBLE_EQ(a.GetCurrentState().normalizedTime, c.normalized);
    if (c.written)
      EXPECT_FLOAT_EQ(a.transform().localPosition().z, static_cast<float>(c.normalized));
    else
      EXPECT_FLOAT_EQ(a.transform().localPosition().z, -5.0f);
  }
}

// With root motion the clip's change is added to where the object stands instead of replacing it.
// 160 frames are 2.5 passes, so z goes from 10 to 12.5; the jump from 1 back to 0 at each loop
// must not count as movement, and x keeps its 3.
TEST(AnimatorClips, RootMotionMovesTheObjectOnByTheKeyedChange) {
  World w;
  w.write("animation/mover.json", mover);
  Animator& a = w.animated("mover");
  a.applyRootMotion = true;
  a.transform().localPosition({3, 0, 10});
  w.frame(160);  // two and a half passes of the loop
  // Compared with a tolerance, as the position is built up from many small additions.
  EXPECT_NEAR(a.transform().localPosition().z, 12.5f, 1e-4);
  EXPECT_FLOAT_EQ(a.transform().localPosition().x, 3.0f);
  a.applyRootMotion = false;
  w.frame();
  // Without root motion the clip sets the position itself again: frame 161 is 2.515625 s, and
  // after two whole passes z is 0.515625.
  EXPECT_FLOAT_EQ(a.transform().localPosition().z, 161.0f / 64 - 2);
}

}  // namespace

namespace {

// Keys the engine's own Light rather than the fixture's component. The state does not ask for
// looping, so the wrap checked at the end comes from the clip file's own loop flag.
TEST(AnimatorClips, ALightsIntensityAndColourAreKeyedThroughTheMemberModel) {
  World w;
  w.write("animation/flicker.json", R"({"kind": "clip", "length": 1, "loop": true, "curves": [
    {"path": "Lamp", "property": "field", "component": "Light", "field": "intensity",
     "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 2}]},
    {"path": "Lamp", "property": "field", "component": "Light", "field": "color",
     "keys": [{"time": 0, "value": [1, 1, 1]}, {"time": 1, "value": [1, 0, 0]}]}]})");
  w.write("animation/lamp.json",
          R"({"layers": [{"states": [{"name": "flicker", "clip": "flicker"}]}]})");
  auto& root = w.object("Room");
  auto* light = w.object("Lamp", &root).addComponent<engine::Light>();
  ASSERT_TRUE(root.addComponent<Animator>()->definition("lamp"));
  // At 48 / 64 = 0.75 s the intensity is 2 * 0.75 = 1.5 and green has fallen from 1 to 0.25, while
  // red is 1 in both keys.
  w.frame(48);
  EXPECT_FLOAT_EQ(light->intensity, 1.5f);
  EXPECT_FLOAT_EQ(light->color.g, 0.25f);
  EXPECT_FLOAT_EQ(light->color.r, 1.0f);
  w.frame(32);  // loops: 80/64 wraps to 0.25
  EXPECT_FLOAT_EQ(light->intensity, 0.5f);
}

}  // namespace

namespace {

// Events call an operation on the animator's object in the frame in which playback reaches their
// time. A loop calls them again on each pass; a state that does not loop calls its end event once,
// though time runs on.
TEST(AnimatorClips, ClipEventsCallTheirObjectAsPlaybackPassesThem) {
  World w;
  w.write("animation/steps.json", R"({"layers": [{"states": [
    {"name": "walk", "loop": true, "clip": {"length": 1, "events": [
      {"time": 0, "operation": "hit"}, {"time": 0.5, "operation": "say", "argument": "half"}], "curves": []}},
    {"name": "swing", "clip": {"length": 0.5, "events": [{"time": 0.5, "operation": "say", "argument": "end"}],
                               "curves": []}}]}]})");
  auto& o = w.object("Rig");
  auto* r = o.addComponent<animtest::Receiver>();
  auto* a = o.addComponent<Animator>();
  ASSERT_TRUE(a->definition("steps"));
  // The number of the first frame run below. The n-th step of the loop has the number start + n -
  // 1, so 0.5 s, reached by the 32nd step, is expected at start + 31 and the wrap at 1 s, the
  // 64th, at start + 63.
  const long long start = w.engine.time().frame + 1;
  for (int i = 0; i < 96; ++i) {
    a->Play("walk");  // going on is not starting again: no second call of the event at 0
    w.frame();
  }
  std::vector<std::pair<std::string, long long>> seen;
  for (auto& c : r->calls) seen.emplace_back(c.what, c.frame);
  EXPECT_EQ(seen, (decltype(seen){{"hit", start},
                                  {"say half", start + 31},
                                  {"hit", start + 63},
                                  {"say half", start + 95}}));

  r->calls.clear();
  a->Play("swing");
  // The clip lasts 32 steps, so after 31 its event at the very end is still to come.
  w.frame(31);
  EXPECT_TRUE(r->calls.empty());
  w.frame();  // the end of a state that does not loop
  ASSERT_EQ(r->calls.size(), 1u);
  EXPECT_EQ(r->calls[0].what, "say end");
  w.frame(64);
  EXPECT_EQ(r->calls.size(), 1u);
  a->enabled(false);
  // The walk has an event at time 0, which would be called in the next frame if the animator were
  // enabled.
  a->Play("walk");
  w.frame(10);
  EXPECT_EQ(r->calls.size(), 1u) << "a disabled animator calls nothing";
}

}  // namespace
