/*
 * Checks how state-machine JSON is found, read, rejected and stored. The tests write files into
 * the resource folder of a World and load them either straight from a Library, which returns a
 * pointer or fills in an error text, or through an Animator, which uses the store of its engine
 * and logs or throws when a name fails. A file has to be written before its name is first asked
 * for, because the store keeps the result of the first reading, failures included.
 */
#include <gtest/gtest.h>

#include "anim_fixture.h"
#include "engine/anim/library.h"
#include "engine/core/log.h"

using animtest::World;
using engine::anim::Animator;
using engine::anim::Library;

namespace {

struct BadCase {
  const char* what;
  const char* text;
  const char* message;  // the whole error, or a part of it
};

// Both arguments are spliced in as raw JSON, so each must be a complete array with its brackets.
// The default declares the one bool that the condition cases test, or misspell.
std::string machine(const std::string& layers,
                    const std::string& parameters = R"([{"name": "gerak", "type": "bool"}])") {
  return R"({"kind": "stateMachine", "parameters": )" + parameters + R"(, "layers": )" + layers +
         "}";
}

// The states have no clips, so a problem found in this layer can only come from the transitions
// array passed in.
std::string walkLayer(const std::string& transitions) {
  return R"([{"name": "Base", "states": [{"name": "idle"}, {"name": "walk"}], "transitions": )" +
         transitions + "}]";
}

// Takes one curve object without brackets. It is the only curve of the only state, which is why
// the expected messages for these cases start at layers[0].states[0].clip.curves[0].
std::string clipLayer(const std::string& curve) {
  return R"([{"name": "Base", "states": [{"name": "glow", "clip": {"curves": [)" + curve + "]}}]}]";
}

TEST(AnimationDefinitions, ProblemsNameTheFileAndThePlace) {
  const std::string f = "animation/bad.json: ";
  // Pairs of file text and complete error message. A syntax error is placed by line and column,
  // both counted from 1: in the first case the stray brace is the 12th character of the second
  // line, hence 2:12. The other errors are placed by a path of members and zero-based indexes, so
  // a duplicate state is reported at states[1], the second of the two.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"{\"layers\": [\n  {\"name\": }", "animation/bad.json:2:12: not valid JSON"},
      {machine(walkLayer(
           R"([{"from": "idle", "to": "walk", "conditions": [{"parameter": "gerakk", "mode": "if"}]}])")),
       f + "layers[0].transitions[0].conditions[0].parameter: unknown parameter \"gerakk\" (did "
           "you mean \"gerak\"?)"},
      {machine(walkLayer(
           R"([{"from": "idle", "to": "walk", "conditions": [{"parameter": "gerak", "mode": "greater", "value": 1}]}])")),
       f + "layers[0].transitions[0].conditions[0].mode: a bool parameter is tested with \"if\" or "
           "\"ifNot\""},
      {machine(walkLayer(
           R"([{"from": "idle", "to": "walk", "conditions": [{"parameter": "gerak", "mode": "iff"}]}])")),
       f + "layers[0].transitions[0].conditions[0].mode: unknown mode \"iff\" (did you mean "
           "\"if\"?)"},
      {machine(walkLayer(R"([{"from": "idle", "to": "walk"}])")),
       f + "layers[0].transitions[0]: a transition needs conditions or an exit time"},
      {machine(walkLayer(R"([{"from": "idle", "to": "wlak", "exitTime": 1}])")),
       f + "layers[0].transitions[0].to: layer \"Base\" has no state \"wlak\" (did you mean "
           "\"walk\"?)"},
      {machine(R"([{"name": "Base", "wieght": 1, "states": [{"name": "idle"}]}])"),
       f + "layers[0]: unknown member \"wieght\" (did you mean \"weight\"?)"},
      {machine(R"([{"name": "Base", "states": [{"name": "idle"}, {"name": "idle"}]}])"),
       f + "layers[0].states[1].name: a second state named \"idle\""},
      {machine(R"([])"), f + "layers: a state machine needs at least one layer"},
      {machine(R"([{"states": [{"name": "a"}]}])", R"([{"name": "n", "type": "double"}])"),
       f + "parameters[0].type: unknown parameter type \"double\""},
      {machine(clipLayer(
           R"({"path": "Lamp", "property": "field", "component": "AnimTestGlo", "field": "intensity", "keys": [{"time": 0, "value": 1}]})")),
       f + "layers[0].states[0].clip.curves[0].component: no component type named \"AnimTestGlo\" "
           "(did you mean \"AnimTestGlow\"?)"},
      {machine(clipLayer(
           R"({"path": "Lamp", "property": "field", "component": "AnimTestGlow", "field": "intensty", "keys": [{"time": 0, "value": 1}]})")),
       f + "layers[0].states[0].clip.curves[0].field: AnimTestGlow has no writable field "
           "\"intensty\" (did you mean \"intensity\"?)"},
      {machine(clipLayer(
           R"({"property": "field", "component": "AnimTestGlow", "field": "label", "keys": [{"time": 0, "value": 1}]})")),
       f + "layers[0].states[0].clip.curves[0].field: AnimTestGlow.label is of type string, which "
           "clips cannot key (numbers, bools, vectors and colours)"},
      {machine(clipLayer(R"({"property": "position", "keys": [{"time": 0, "value": [1, 2]}]})")),
       f + "layers[0].states[0].clip.curves[0].keys[0].value: expected a list of 3 numbers"},
      {machine(clipLayer(
           R"({"property": "active", "keys": [{"time": 0.5, "value": true}, {"time": 0.25, "value": false}]})")),
       f + "layers[0].states[0].clip.curves[0].keys[1].time: keys must be in ascending time"},
      {machine(clipLayer(R"({"property": "rotaton", "keys": [{"time": 0, "value": [0, 0, 0]}]})")),
       f + "layers[0].states[0].clip.curves[0].property: unknown property \"rotaton\" (did you "
           "mean \"rotation\"?)"},
      {machine(R"([{"states": [{"name": "a", "clip": "nowhere"}]}])"),
       f + "layers[0].states[0].clip: animation/nowhere.json: no such clip file in the resource "
           "folder"},
      {R"({"kind": "clip", "curves": []})",
       f + "kind: expected a stateMachine, but the file holds a \"clip\""},
      {machine(
           R"([{"states": [{"name": "a", "clip": {"length": 1, "events": [{"time": 2, "operation": "x"}], "curves": []}}]}])"),
       f + "layers[0].states[0].clip.events: an event after the clip's end would never be called"},
  };
  for (const auto& [text, message] : cases) {
    SCOPED_TRACE(text);
    // World and Library are made anew for each case since all cases share one file name; a Library
    // kept across the loop would go on answering with its first reading of "bad".
    World w;
    w.write("animation/bad.json", text);
    Library library(w.engine.resources());
    std::string error;
    EXPECT_EQ(library.stateMachine("bad", error), nullptr);
    EXPECT_EQ(error, message);
  }
}

TEST(AnimationDefinitions, NamesStayInsideTheResourceFolder) {
  World w;
  // A valid state machine one level above animation/. If "../secret" or "a/../../secret" were
  // simply joined to that folder, this file would be found and loaded, so the null result below
  // means the name itself was turned down.
  w.write("secret.json", R"({"layers": [{"states": [{"name": "a"}]}]})");
  w.write("animation/ok.json", R"({"layers": [{"states": [{"name": "a"}]}]})");
  Library library(w.engine.resources());
  for (const char* name : {"../secret", "/etc/passwd", "a/../../secret", "doors\\front", ""}) {
    SCOPED_TRACE(name);
    std::string error;
    EXPECT_EQ(library.stateMachine(name, error), nullptr);
    // The text is checked as well as the null result because a file that merely does not exist
    // also gives null, but with a different message.
    EXPECT_NE(error.find("is not a state-machine name"), std::string::npos) << error;
  }
  std::string error;
  EXPECT_NE(library.stateMachine("ok", error), nullptr) << error;
}

TEST(AnimationDefinitions, ABrokenFileIsReadOnceAndReportedOnce) {
  World w;
  w.write("animation/broken.json", "{");
  auto& o = w.object("Rig");
  auto* a = o.addComponent<Animator>();
  auto* b = w.object("Other").addComponent<Animator>();
  engine::log::Capture log;
  EXPECT_FALSE(a->definition("broken"));
  // The file is now valid, so a second reading would succeed. The other animator still fails,
  // which shows that the failed result is stored and shared by the animators of one engine.
  w.write("animation/broken.json", R"({"layers": [{"states": [{"name": "a"}]}]})");
  EXPECT_FALSE(b->definition("broken")) << "the engine's store keeps the first reading";
  // The file is read once, but each animator that asks for it logs its own entry, so two calls
  // give two entries. The position 1:2 in the first is just past the single brace, where the text
  // ends too early.
  ASSERT_EQ(log.entries().size(), 2u);
  EXPECT_EQ(log.entries()[0].message,
            "Rig (Animator): cannot use state machine \"broken\": animation/broken.json:1:2: not "
            "valid JSON");
}

TEST(AnimationDefinitions, SceneDataSetsTheDefinitionByNameAndLearnsOfBadNames) {
  World w;
  w.write("animation/ok.json", R"({"parameters": [{"name": "t", "type": "trigger"}],
    "layers": [{"states": [{"name": "a"}, {"name": "b"}]}]})");
  auto* a = w.object("Rig").addComponent<Animator>();
  const auto& type = engine::reflect::typeOf<Animator>();
  const auto self = engine::reflect::Value::ref(a);
  // Writes the member through reflection instead of calling the setter. The new definition is in
  // place when the write returns, with no frame needed.
  type.instanceMember("definition").write(self, engine::reflect::Value::of("ok"));
  EXPECT_EQ(a->definition(), "ok");
  // A direct call to definition() logs and returns false for a bad name; the reflected write
  // throws instead, so that the code filling in the field learns of it. ADD_FAILURE is reached
  // only if nothing was thrown.
  try {
    type.instanceMember("definition").write(self, engine::reflect::Value::of("nope"));
    ADD_FAILURE() << "a bad name is an error of the field";
  } catch (const engine::reflect::Error& e) {
    EXPECT_STREQ(e.what(),
                 "animation/nope.json: no such state-machine file in the resource folder");
  }
  // The failed write must leave the earlier definition in use.
  EXPECT_EQ(a->definition(), "ok");
  // An enum member accepts its plain integer value here.
  type.instanceMember("cullingMode").write(self, engine::reflect::Value::of(2));
  EXPECT_EQ(a->cullingMode, engine::anim::CullingMode::CullCompletely);

  // Calls by name: a message plays a state, a persistent call sets a trigger.
  const auto b = engine::reflect::Value::of("b");
  EXPECT_EQ(a->object().sendMessage("Play", &b), 1);
  // Play takes effect at once, so the new state can be read before a frame has run.
  EXPECT_EQ(a->GetCurrentState().name, "b");
  engine::PersistentCall call{&a->object(), "Animator", "SetTrigger",
                              engine::reflect::Value::of("t")};
  EXPECT_TRUE(call.invoke());
  // Triggers are read with GetBool too. This one is still set because no frame has run and the
  // definition has no transition that could use it up.
  EXPECT_TRUE(a->GetBool("t"));
}

}  // namespace

namespace {

TEST(AnimationService, EachEngineHasItsOwnStoreAndOneStep) {
  World first;
  World second;
  // Both worlds use the same file name with different contents. A store shared between engines and
  // keyed by name would give both animators the state "one".
  first.write("animation/rig.json", R"({"layers": [{"states": [{"name": "one"}]}]})");
  second.write("animation/rig.json", R"({"layers": [{"states": [{"name": "two"}]}]})");
  Animator& a = first.animated("rig");
  Animator& b = second.animated("rig");
  EXPECT_EQ(a.GetCurrentState().name, "one");
  EXPECT_EQ(b.GetCurrentState().name, "two");
  EXPECT_NE(first.engine.service<Library>(), second.engine.service<Library>());

  engine::anim::attach(first.engine);  // a second attach adds no second step
  first.frame();
  // One frame moves a one-second state on by 1/64. Had the second attach added another step, the
  // time would be 2/64.
  EXPECT_DOUBLE_EQ(a.GetCurrentState().normalizedTime, 1.0 / 64);
}

}  // namespace
