/*
 * Drives an Animator through its states by parameters, triggers, exit times and direct Play calls,
 * and checks the current state and its normalised time. Setters and Play act at once, while
 * transitions are taken only when World::frame runs the animation step, so the tests set
 * something, run frames and then look. The step of 1/64 s is exact in binary, which lets times be
 * compared as exact fractions and frame counts be worked out by hand.
 */
#include <gtest/gtest.h>

#include "anim_fixture.h"
#include "engine/core/log.h"

using animtest::World;
using engine::anim::Animator;
using engine::anim::stringToHash;

namespace {

// Clip-less states last one second: 64 frames of the fixture's step.
const char* walker = R"({
  "kind": "stateMachine",
  "parameters": [
    {"name": "gerak", "type": "bool"},
    {"name": "pantek", "type": "trigger"},
    {"name": "speed", "type": "float", "default": 1.5},
    {"name": "mode", "type": "int", "default": 2}
  ],
  "layers": [
    {"name": "Base", "default": "idle",
     "states": [{"name": "idle", "loop": true}, {"name": "walk", "loop": true}, {"name": "swing"},
                {"name": "open"}, {"name": "opened"}, {"name": "run", "loop": true}],
     "transitions": [
       {"from": "idle", "to": "walk", "conditions": [{"parameter": "gerak", "mode": "if"}]},
       {"from": "walk", "to": "idle", "conditions": [{"parameter": "gerak", "mode": "ifNot"}]},
       {"from": "*", "to": "swing", "conditions": [{"parameter": "pantek", "mode": "if"}]},
       {"from": "swing", "to": "idle", "exitTime": 1},
       {"from": "open", "to": "opened", "exitTime": 1}
     ]},
    {"name": "Upper", "weight": 0.5, "default": "rest",
     "states": [{"name": "rest", "loop": true}, {"name": "wave", "loop": true}]}
  ]
})";

std::string current(const Animator& a, int layer = 0) { return a.GetCurrentState(layer).name; }

TEST(AnimatorStates, BoolParameterSwitchesBetweenStatesBothWays) {
  World w;
  w.write("animation/walker.json", walker);
  Animator& a = w.animated("walker");
  w.frame();
  EXPECT_EQ(current(a), "idle");
  // This only stores the value; the transition is taken by the step in the next frame. The two
  // transitions test the same bool in opposite ways, so the state stays put for as long as the
  // value does.
  a.SetBool("gerak", true);
  w.frame();
  EXPECT_EQ(current(a), "walk");
  w.frame(10);
  EXPECT_EQ(current(a), "walk");
  a.SetBool("gerak", false);
  w.frame();
  EXPECT_EQ(current(a), "idle");
}

TEST(AnimatorStates, TriggerFiresOnceAndStaysSetUntilATransitionUsesIt) {
  World w;
  w.write("animation/walker.json", walker);
  Animator& a = w.animated("walker");
  w.frame();
  a.SetTrigger("pantek");
  EXPECT_TRUE(a.GetBool("pantek"));
  w.frame();
  EXPECT_EQ(current(a), "swing");
  EXPECT_FALSE(a.GetBool("pantek")) << "the transition uses the trigger up";

  // Fired again while swinging: any-state transitions do not restart the current state, so
  // the trigger waits, and the swing plays once more after it has ended.
  w.frame(8);
  a.SetTrigger("pantek");
  w.frame();
  EXPECT_EQ(current(a), "swing");
  // The swing was entered at 0 and has run 8 + 1 frames. A restart by the waiting trigger would
  // show 0 here.
  EXPECT_DOUBLE_EQ(a.GetCurrentState().normalizedTime, 9.0 / 64);
  EXPECT_TRUE(a.GetBool("pantek"));
  w.frame(55);  // normalised time reaches 1: back to idle, where the waiting trigger fires
  EXPECT_EQ(current(a), "idle");
  // Returning to idle and leaving it again take two frames: the step that ends the swing does not
  // also use the waiting trigger.
  w.frame();
  EXPECT_EQ(current(a), "swing");
  // A state entered by a transition stays at 0 for that frame and moves on from the next.
  EXPECT_DOUBLE_EQ(a.GetCurrentState().normalizedTime, 0);
  w.frame(64);
  EXPECT_EQ(current(a), "idle");
  // The count matters: a trigger left over would start a swing in the first of these frames, and
  // it would be at 63/64 in the last, so it would still show as "swing".
  w.frame(64);
  EXPECT_EQ(current(a), "idle") << "a used trigger does not fire again";

  // Set and reset between two frames, so the step never sees the trigger.
  a.SetTrigger("pantek");
  a.ResetTrigger("pantek");
  w.frame();
  EXPECT_EQ(current(a), "idle");
}

TEST(AnimatorStates, ExitTimeTransitionWaitsForTheEndOfThePass) {
  World w;
  w.write("animation/walker.json", walker);
  Animator& a = w.animated("walker");
  // Play starts the state at 0 before a frame has run, so 63 frames give 63/64 and the 64th
  // reaches the exit time.
  a.Play("open");
  w.frame(63);
  EXPECT_EQ(current(a), "open");
  EXPECT_DOUBLE_EQ(a.GetCurrentState().normalizedTime, 63.0 / 64);
  w.frame();
  EXPECT_EQ(current(a), "opened");
}

TEST(AnimatorStates, ExitTimeBelowOneOnALoopWaitsForTheNextPassOfThatPoint) {
  World w;
  w.write("animation/loop.json",
          R"({"layers": [{"states": [{"name": "a", "loop": true}, {"name": "b"}],
    "transitions": [{"from": "a", "to": "b", "exitTime": 0.5,
                     "conditions": [{"parameter": "go", "mode": "if"}]}]}],
    "parameters": [{"name": "go", "type": "bool"}]})");
  Animator& a = w.animated("loop");
  w.frame(40);  // past 0.5 of the first pass
  // The state is at 40/64 = 0.625. A plain check for a time past 0.5 would fire in the next frame;
  // instead the point has to be crossed again. The normalised time of a loop keeps counting beyond
  // 1, so the next crossing is at 1.5.
  a.SetBool("go", true);
  w.frame(55);  // normalised 95/64: not yet at 1.5
  EXPECT_EQ(current(a), "a");
  w.frame();  // 96/64 = 1.5
  EXPECT_EQ(current(a), "b");
}

// One row for all parameter types: value is cast to float or int, or compared with 0 for a bool.
// The threshold is not written to the file for bool rows, since "if" and "ifNot" take no value.
struct ConditionCase {
  const char* type;
  const char* mode;
  double threshold;
  double value;
  bool fires;
};

TEST(AnimatorStates, ConditionModesCompareTheirParameter) {
  // Rows where value and threshold are equal show that "greater" and "less" are strict.
  const ConditionCase cases[] = {
      {"float", "greater", 0.5, 0.6, true}, {"float", "greater", 0.5, 0.5, false},
      {"float", "less", 0.5, 0.4, true},    {"float", "less", 0.5, 0.5, false},
      {"int", "equals", 2, 2, true},        {"int", "equals", 2, 3, false},
      {"int", "notEquals", 2, 3, true},     {"int", "notEquals", 2, 2, false},
      {"int", "greater", 2, 3, true},       {"int", "greater", 2, 2, false},
      {"int", "less", 2, 1, true},          {"int", "less", 2, 2, false},
      {"bool", "if", 0, 1, true},           {"bool", "if", 0, 0, false},
      {"bool", "ifNot", 0, 0, true},        {"bool", "ifNot", 0, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.mode + " " + std::to_string(c.threshold) + " with " +
                 std::to_string(c.value));
    World w;
    const bool isBool = std::string(c.type) == "bool";
    const std::string condition =
        std::string(R"({"parameter": "p", "mode": ")") + c.mode + "\"" +
        (isBool ? std::string() : ", \"value\": " + std::to_string(c.threshold)) + "}";
    w.write("animation/cond.json", std::string(R"({"parameters": [{"name": "p", "type": ")") +
                                       c.type +
                                       R"("}], "layers": [{"states": [{"name": "a"}, {"name": "b"}],
        "transitions": [{"from": "a", "to": "b", "conditions": [)" +
                                       condition + "]}]}]}");
    Animator& a = w.animated("cond");
    // The setter has to match the declared type, because one of the wrong type only warns and
    // leaves the parameter unchanged.
    if (std::string(c.type) == "float") a.SetFloat("p", static_cast<float>(c.value));
    if (std::string(c.type) == "int") a.SetInteger("p", static_cast<int>(c.value));
    if (isBool) a.SetBool("p", c.value != 0);
    // One frame is enough, as the transition has no exit time to wait for.
    w.frame();
    EXPECT_EQ(current(a), c.fires ? "b" : "a");
  }
}

TEST(AnimatorStates, PlayingTheCurrentStateGoesOnWithoutRestarting) {
  World w;
  w.write("animation/walker.json", walker);
  Animator& a = w.animated("walker");
  a.Play("run");
  w.frame(8);
  for (int i = 0; i < 8; ++i) {
    a.Play("run");  // as a chaser does every frame
    w.frame();
  }
  EXPECT_EQ(current(a), "run");
  // All 16 frames count. If each Play restarted the state, only the last frame would show, as
  // 1/64.
  EXPECT_DOUBLE_EQ(a.GetCurrentState().normalizedTime, 16.0 / 64);
  a.Play("idle");
  EXPECT_EQ(current(a), "idle");
  EXPECT_DOUBLE_EQ(a.GetCurrentState().normalizedTime, 0);
}

TEST(AnimatorStates, PlayOnALayerFromANormalisedTime) {
  World w;
  w.write("animation/walker.json", walker);
  Animator& a = w.animated("walker");
  a.Play("run");
  w.frame(4);
  a.Play("wave", 1, 0.25f);
  EXPECT_EQ(current(a, 1), "wave");
  EXPECT_DOUBLE_EQ(a.GetCurrentState(1).normalizedTime, 0.25);
  EXPECT_EQ(current(a, 0), "run") << "other layers go on";
  w.frame();
  EXPECT_DOUBLE_EQ(a.GetCurrentState(1).normalizedTime, 0.25 + 1.0 / 64);

  // With a time, even the state that is playing is put there; by full-path hash as a follower does.
  a.Play(stringToHash("Upper.wave"), 1, 0.75f);
  EXPECT_DOUBLE_EQ(a.GetCurrentState(1).normalizedTime, 0.75);
  // The full path is the layer name, a dot and the state name; the short hash covers the state
  // name alone.
  EXPECT_EQ(a.GetCurrentState(1).fullPathHash, stringToHash("Upper.wave"));
  EXPECT_EQ(a.GetCurrentState(1).shortNameHash, stringToHash("wave"));
  a.Play("run", 0, 0.5f);
  EXPECT_DOUBLE_EQ(a.GetCurrentState(0).normalizedTime, 0.5);
}

TEST(AnimatorStates, UnknownNamesWarnOnceAndChangeNothing) {
  World w;
  w.write("animation/walker.json", walker);
  Animator& a = w.animated("walker");
  engine::log::Capture log;
  // Five rounds of the same two mistakes must leave one warning each, or a script that repeats a
  // bad call every frame would flood the log.
  for (int i = 0; i < 5; ++i) {
    a.Play("lari");
    a.SetBool("gerakk", true);
    w.frame();
  }
  a.Play("wave", 0);       // exists, but on the other layer
  a.SetFloat("gerak", 2);  // wrong type
  EXPECT_EQ(current(a), "idle");
  // A setter of the wrong type does not convert: 2 does not turn the bool on.
  EXPECT_FALSE(a.GetBool("gerak"));
  EXPECT_EQ(log.count("Rig (Animator): no state \"lari\" in state machine \"walker\""), 1);
  EXPECT_EQ(
      log.count("Rig (Animator): parameter \"gerakk\" does not exist in state machine \"walker\""),
      1);
  EXPECT_EQ(log.count("Rig (Animator): no state \"wave\" on layer 0 in state machine \"walker\""),
            1);
  EXPECT_EQ(log.count("Rig (Animator): SetFloat: parameter \"gerak\" is a bool, not a float"), 1);
}

TEST(AnimatorStates, SwappingTheDefinitionKeepsParametersThatStillExist) {
  World w;
  w.write("animation/walker.json", walker);
  // Each parameter covers one case of the swap: "gerak" keeps name and type, "speed" keeps its
  // name but becomes an int, and "extra" is new. The default state is the second in the list, so
  // starting in the first would be noticed.
  w.write("animation/other.json", R"({"parameters": [
      {"name": "gerak", "type": "bool"}, {"name": "speed", "type": "int", "default": 7},
      {"name": "extra", "type": "float", "default": 0.25}],
    "layers": [{"name": "Only", "default": "stand", "states": [{"name": "sit"}, {"name": "stand"}]}]})");
  Animator& a = w.animated("walker");
  Animator& b = w.animated("walker", "Second");
  EXPECT_EQ(a.runtimeDefinition(), b.runtimeDefinition()) << "one definition object per name";
  a.SetBool("gerak", true);
  a.SetFloat("speed", 3);
  w.frame(3);
  EXPECT_EQ(current(a), "walk");

  ASSERT_TRUE(a.definition("other"));
  EXPECT_EQ(a.definition(), "other");
  EXPECT_TRUE(a.GetBool("gerak"));
  EXPECT_EQ(a.GetInteger("speed"), 7) << "same name, another type: the new default";
  EXPECT_FLOAT_EQ(a.GetFloat("extra"), 0.25f);
  EXPECT_EQ(a.layerCount(), 1);
  EXPECT_EQ(current(a), "stand");
  EXPECT_DOUBLE_EQ(a.GetCurrentState().normalizedTime, 0);

  engine::log::Capture log;
  EXPECT_FALSE(a.definition("missing"));
  EXPECT_EQ(a.definition(), "other") << "a definition that cannot be read leaves the current one";
  ASSERT_EQ(log.entries().size(), 1u);
  EXPECT_EQ(log.entries()[0].level, engine::log::Level::Error);
  EXPECT_NE(log.entries()[0].message.find("animation/missing.json"), std::string::npos);

  // Values are carried over only from the definition being replaced. "gerak" has survived both
  // swaps, but "speed" was an int in between, so it gets the default 1.5 and not the 3 set
  // earlier.
  a.runtimeDefinition(b.runtimeDefinition());  // as a follower copies its source's
  EXPECT_EQ(a.definition(), "walker");
  EXPECT_TRUE(a.GetBool("gerak"));
  EXPECT_FLOAT_EQ(a.GetFloat("speed"), 1.5f);
  EXPECT_EQ(a.GetInteger("mode"), 2);

  // "gerak" is still on, so the first frame enters walk at 0 and the next two bring it to 2/64.
  // The time must be above 0 here, or a restart could not be told from going on.
  w.frame(3);
  const auto before = a.GetCurrentState();
  EXPECT_TRUE(a.definition("walker"));  // the one in use: nothing restarts
  EXPECT_EQ(a.GetCurrentState().name, before.name);
  EXPECT_DOUBLE_EQ(a.GetCurrentState().normalizedTime, before.normalizedTime);
  EXPECT_GT(before.normalizedTime, 0);
}

TEST(AnimatorStates, ParametersListInOrderWithTheirHashes) {
  World w;
  w.write("animation/walker.json", walker);
  Animator& a = w.animated("walker");
  ASSERT_EQ(a.parameterCount(), 4);
  EXPECT_EQ(a.parameters()[1].name, "pantek");
  EXPECT_EQ(a.parameters()[1].type, engine::anim::ParameterType::Trigger);
  // Hash and name reach the same parameter: this sets by hash what was declared by name, and
  // "speed" below is set by hash and read by name.
  a.SetTrigger(a.parameters()[1].hash);
  EXPECT_TRUE(a.GetBool(stringToHash("pantek")));
  a.SetFloat(stringToHash("speed"), 4);
  EXPECT_FLOAT_EQ(a.GetFloat("speed"), 4);
}

}  // namespace
