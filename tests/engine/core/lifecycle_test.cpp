/*
 * Pins down the order in which the engine calls its behaviours, and how scene loads, searches,
 * messages, stored calls and transforms act on a running scene. The usual path is to start a
 * World, add labelled Probes, clear the shared call list to drop the setup, step some frames and
 * compare the whole list, so that an extra call fails as surely as a lacking one. Handles stand in
 * for pointers where an object is expected to die during the test.
 */
#include <gtest/gtest.h>

#include "core_fixture.h"
#include "engine/core/persistent_call.h"

using namespace coretest;
using engine::Handle;
using engine::SceneObject;
using Calls = std::vector<std::string>;

namespace {

// Probes record calls; this one also records what the scene-loaded handler saw.
TEST(Lifecycle, SceneLoadRunsCreationEnableNotificationThenFrames) {
  World w;
  w.source.scenes["room"] = [](engine::Scene& s) {
    auto& a = s.createObject("A");
    addProbe(a, "a");
    auto& b = s.createObject("B", &a.transform());
    addProbe(b, "b");
  };
  // Has to be subscribed before start(), which already runs the frame that completes the load.
  w.engine.onSceneLoaded([](engine::Scene& s) { calls().push_back("loaded " + s.name()); });
  w.start("room");
  // Creation and enabling go in pairs, component by component, while the frame calls go in phases:
  // every first, then every frame, then every after.
  EXPECT_EQ(calls(), (Calls{"a:create", "a:enable", "b:create", "b:enable", "loaded room", "a:first", "b:first",
                            "a:frame", "b:frame", "a:after", "b:after"}));
}

// A destroyed object still gets its calls for the frame in progress; disable and destroy follow
// after them.
TEST(Lifecycle, DestructionHappensAtTheEndOfTheFrameAndHandlesThenReadMissing) {
  World w;
  w.start();
  SceneObject& o = w.scene().createObject("O");
  Probe* p = addProbe(o, "p");
  Handle<Probe> handle(p);
  Handle<SceneObject> objectHandle(&o);
  // Uses up onFirstFrame, so the list checked below starts with a plain frame call.
  w.frame();
  calls().clear();
  o.destroy();
  EXPECT_TRUE(handle);  // still there for the rest of the frame
  w.frame();
  EXPECT_EQ(calls(), (Calls{"p:frame", "p:after", "p:disable", "p:destroy"}));
  EXPECT_FALSE(handle);
  EXPECT_FALSE(objectHandle);
  EXPECT_EQ(handle.get(), nullptr);
}

TEST(Lifecycle, ObjectMadeDuringAFrameStartsItsFramesInTheNextOne) {
  World w;
  w.start();
  SceneObject& o = w.scene().createObject("O");
  addProbe(o, "late");  // made between frames, as if during one
  // Creation and enabling run inside addComponent, as the scene is running and the object active;
  // only the frame calls wait for the next step.
  EXPECT_EQ(calls(), (Calls{"late:create", "late:enable"}));
  calls().clear();
  w.frame();
  EXPECT_EQ(calls(), (Calls{"late:first", "late:frame", "late:after"}));
}

// The plain probe is added first, so creation order alone would put it ahead. The early type has
// to win both at creation and in the frame.
TEST(Lifecycle, ExecutionOrderComesBeforeCreationOrder) {
  World w;
  w.source.scenes["room"] = [](engine::Scene& s) {
    auto& o = s.createObject("O");
    addProbe(o, "plain");
    addProbe<EarlyProbe>(o, "early");
  };
  w.start("room");
  Calls frames;
  // start() steps a single frame, so each probe leaves one create and one frame entry after the
  // filter.
  for (auto& c : calls())
    if (c.ends_with(":frame") || c.ends_with(":create")) frames.push_back(c);
  EXPECT_EQ(frames, (Calls{"early:create", "plain:create", "early:frame", "plain:frame"}));
}

// The child is active itself but sits under an inactive parent, and that is enough to hold back
// even its creation call.
TEST(Lifecycle, InactiveObjectsWaitForActivationAndDeactivationDisables) {
  World w;
  w.start();
  SceneObject& parent = w.scene().createObject("P");
  SceneObject& child = w.scene().createObject("C", &parent.transform());
  parent.setActive(false);
  calls().clear();
  addProbe(child, "c");
  EXPECT_TRUE(calls().empty());
  w.frame();
  EXPECT_TRUE(calls().empty());
  parent.setActive(true);
  EXPECT_EQ(calls(), (Calls{"c:create", "c:enable"}));
  w.frame();
  // Switching off and on between frames gives disable and enable at once, but no second create or
  // first. The list has not been cleared since before the probe was added, so it shows the whole
  // life.
  parent.setActive(false);
  parent.setActive(true);
  EXPECT_EQ(calls(), (Calls{"c:create", "c:enable", "c:first", "c:frame", "c:after", "c:disable", "c:enable"}));
}

TEST(Lifecycle, DisabledBehaviourGetsNoFramesAndItsFirstFrameWaits) {
  World w;
  w.start();
  SceneObject& o = w.scene().createObject("O");
  Probe* p = addProbe(o, "p");
  // Disabled before any frame has run, so onFirstFrame is still owed. The two frames below must
  // not use it up.
  p->enabled(false);
  calls().clear();
  w.frame(2);
  EXPECT_TRUE(calls().empty());
  p->enabled(true);
  w.frame();
  EXPECT_EQ(calls(), (Calls{"p:enable", "p:first", "p:frame", "p:after"}));
}

TEST(Lifecycle, ExceptionInAComponentIsLoggedAndTheFrameGoesOn) {
  struct Thrower : engine::Behaviour {
    void onFrame() override { throw std::runtime_error("boom"); }
  };
  // Registers the local type once, however often the test body runs; the name given here is the
  // one the log message shows in brackets.
  static const bool reg = [] {
    engine::reflect::Class<Thrower>("Thrower").base<engine::Behaviour>();
    return true;
  }();
  (void)reg;
  World w;
  w.start();
  SceneObject& o = w.scene().createObject("T");
  o.addComponent<Thrower>();
  // Added behind the thrower, so its frame entry proves that the exception did not cut the frame
  // short.
  addProbe(o, "after");
  engine::log::Capture log;
  w.frame(2);
  // A count of two also shows that throwing does not disable the component: it is called again in
  // the second frame.
  EXPECT_EQ(log.count("T (Thrower).onFrame: boom"), 2);  // once in each frame
  EXPECT_NE(std::find(calls().begin(), calls().end(), "after:frame"), calls().end());
}

// The old scene's objects are gone before the new scene's are created. The kept probe gets no
// second create, enable or first, and its frame calls come ahead of the new one's.
TEST(Scenes, LoadCompletesNextFrameKeepsKeptObjectsAndDropsTheRest) {
  World w;
  w.source.scenes["one"] = [](engine::Scene& s) { addProbe(s.createObject("Stays"), "stays"), addProbe(s.createObject("Goes"), "goes"); };
  w.source.scenes["two"] = [](engine::Scene& s) { addProbe(s.createObject("New"), "new"); };
  w.start("one");
  SceneObject* stays = w.engine.findObject("Stays");
  ASSERT_NE(stays, nullptr);
  w.engine.keep(*stays);
  Handle<SceneObject> goes(w.engine.findObject("Goes"));
  calls().clear();
  w.engine.loadScene("two");
  EXPECT_EQ(w.scene().name(), "one");  // nothing happens before the next frame
  w.frame();
  EXPECT_EQ(w.scene().name(), "two");
  EXPECT_FALSE(goes);
  EXPECT_NE(w.engine.findObject("Stays"), nullptr);
  EXPECT_NE(w.engine.findObject("New"), nullptr);
  EXPECT_EQ(calls(), (Calls{"goes:disable", "goes:destroy", "new:create", "new:enable", "new:first", "stays:frame",
                            "new:frame", "stays:after", "new:after"}));
}

// The scene source refuses the name during the frame, and the engine puts its own words in front
// of the source's message. The same text goes to lastLoadError() and to the log.
TEST(Scenes, FailedLoadLeavesTheRunningSceneAndSaysWhy) {
  World w;
  w.source.scenes["one"] = [](engine::Scene& s) { addProbe(s.createObject("Here"), "here"); };
  w.start("one");
  engine::log::Capture log;
  w.engine.loadScene("nowhere");
  w.frame();
  EXPECT_EQ(w.scene().name(), "one");
  EXPECT_NE(w.engine.findObject("Here"), nullptr);
  EXPECT_EQ(w.engine.lastLoadError(), "cannot load scene \"nowhere\": no scene named nowhere");
  EXPECT_TRUE(log.contains(w.engine.lastLoadError()));
}

// Unlike a scene load, instantiating is done when the call returns: the probe's creation and
// enabling are recorded without another frame.
TEST(Scenes, TemplatesAreInstantiatedIntoTheRunningScene) {
  World w;
  w.source.templates["Lamp"] = [](engine::Scene& s) {
    auto& root = s.createObject("Lamp");
    addProbe(s.createObject("Bulb", &root.transform()), "bulb");
    return &root;
  };
  w.start();
  SceneObject* lamp = w.engine.instantiate("Lamp");
  ASSERT_NE(lamp, nullptr);
  EXPECT_EQ(&lamp->scene(), &w.scene());
  EXPECT_EQ(calls(), (Calls{"bulb:create", "bulb:enable"}));
  // Children are reached by a path of names joined with slashes.
  EXPECT_NE(w.engine.findObject("Lamp/Bulb"), nullptr);
  engine::log::Capture log;
  EXPECT_EQ(w.engine.instantiate("Nope"), nullptr);
  EXPECT_TRUE(log.contains("cannot instantiate template \"Nope\": no template named Nope"));
}

// The inactive probe is made first, so it would be the answer to each search for Probe that did
// not skip inactive objects.
TEST(Search, FindsDerivedTypesOnActiveObjectsInCreationOrder) {
  World w;
  w.start();
  SceneObject& hidden = w.scene().createObject("Hidden");
  hidden.setActive(false);
  Probe* inactive = addProbe(hidden, "inactive");
  SceneObject& o = w.scene().createObject("O");
  auto* early = o.addComponent<EarlyProbe>();
  addProbe(o, "plain");
  EXPECT_EQ(w.engine.find<Probe>(), early);  // derived types count
  EXPECT_EQ(w.engine.find<EarlyProbe>(), early);
  EXPECT_EQ(w.engine.find<Probe>(true), inactive);
  // The early and the plain probe; the one on the hidden object is left out.
  EXPECT_EQ(w.engine.findAll<Probe>().size(), 2u);
  o.destroy();
  w.frame();
  // The inactive probe still exists, but a search without the flag does not see it.
  EXPECT_EQ(w.engine.find<Probe>(), nullptr);
}

// sendMessage returns how many components ran the operation, so 0 covers both an unknown name and
// an argument that does not fit.
TEST(Messages, EveryComponentWithTheOperationRunsItWithItsArgument) {
  World w;
  w.start();
  SceneObject& o = w.scene().createObject("Host");
  Probe* a = addProbe(o, "a");
  Probe* b = addProbe(o, "b");
  const engine::reflect::Value text = engine::reflect::Value::of("SetPlatform\nGoogle");
  EXPECT_EQ(o.sendMessage("say", &text), 2);
  EXPECT_EQ(a->lastText, "SetPlatform\nGoogle");
  EXPECT_EQ(b->lastText, "SetPlatform\nGoogle");
  EXPECT_EQ(o.sendMessage("hit", &text), 2);  // an operation without arguments ignores it
  EXPECT_EQ(a->hits, 1);
  EXPECT_EQ(o.sendMessage("nothing"), 0);
  engine::log::Capture log;
  // A number does not turn into the text that say() takes: both probes refuse it and keep what
  // they had.
  const engine::reflect::Value number = engine::reflect::Value::of(5);
  EXPECT_EQ(o.sendMessage("say", &number), 0);
  EXPECT_EQ(log.entries().size(), 2u);  // one error per component, nothing changed
  EXPECT_EQ(a->lastText, "SetPlatform\nGoogle");
}

TEST(PersistentCalls, RunTheNamedOperationOrSayWhatIsMissing) {
  World w;
  w.start();
  SceneObject& o = w.scene().createObject("Button");
  Probe* p = addProbe(o, "p");
  // The call names its component type and operation as strings, so they are looked up at invoke()
  // and a wrong name shows only then, as false and a log line.
  engine::PersistentCall call{Handle<SceneObject>(&o), "Probe", "say", engine::reflect::Value::of("pressed")};
  EXPECT_TRUE(call.invoke());
  EXPECT_EQ(p->lastText, "pressed");
  engine::log::Capture log;
  engine::PersistentCall wrong{Handle<SceneObject>(&o), "Probe", "sya", {}};
  EXPECT_FALSE(wrong.invoke());
  EXPECT_TRUE(log.contains("call Button.Probe.sya: no such operation"));
  // An empty handle leaves no object to name, so the message puts "(missing)" in its place.
  engine::PersistentCall noTarget{{}, "Probe", "hit", {}};
  EXPECT_FALSE(noTarget.invoke());
  EXPECT_TRUE(log.contains("call (missing).Probe.hit: its target scene object is missing"));
}

TEST(Transforms, WorldPoseFollowsParentsAndReparentingKeepsIt) {
  World w;
  w.start();
  SceneObject& parent = w.scene().createObject("P");
  SceneObject& child = w.scene().createObject("C", &parent.transform());
  parent.transform().localPosition({1, 0, 0});
  parent.transform().localEulerAngles({0, 90, 0});
  // A yaw of 90 degrees turns +z into +x, so the child's offset (0, 0, 1) becomes (1, 0, 0); added
  // to the parent's (1, 0, 0) that gives (2, 0, 0) in the world.
  child.transform().localPosition({0, 0, 1});
  const glm::vec3 p = child.transform().position();
  EXPECT_NEAR(p.x, 2, 1e-5);
  EXPECT_NEAR(p.z, 0, 1e-5);
  const glm::vec3 f = parent.transform().forward();
  EXPECT_NEAR(f.x, 1, 1e-5);
  // The world pose stays, so the local values take over what the parent gave: x becomes 2 and yaw
  // 90.
  child.transform().setParent(nullptr);
  EXPECT_NEAR(child.transform().position().x, 2, 1e-5);
  EXPECT_NEAR(child.transform().localEulerAngles().y, 90, 1e-3);
  parent.transform().setParent(&child.transform());  // no cycles: child is not a descendant, fine
  child.transform().setParent(&parent.transform());  // would make a cycle: ignored
  EXPECT_EQ(child.transform().parent(), nullptr);
}

// Angles come back within 0 to 360 here: 350 returns as 350 and not -10, 270 not as -90.
TEST(Transforms, EulerAnglesRoundTripAndLookRotationFacesTheTarget) {
  struct Case {
    glm::vec3 euler;
  };
  for (const Case& c : {Case{{10, 20, 30}}, Case{{350, 5, 0}}, Case{{45, 270, 90}}}) {
    const glm::vec3 back = engine::toEuler(engine::fromEuler(c.euler));
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], c.euler[i], 1e-3) << i;
  }
  // The rotation has to carry local +z, the forward axis, onto the given direction.
  const glm::quat q = engine::lookRotation({0, 0, -1});
  const glm::vec3 f = q * glm::vec3(0, 0, 1);
  EXPECT_NEAR(f.z, -1, 1e-5);
}

}  // namespace
