/*
 * Plays cut-scene timelines in a small engine world and checks the clock, the flags and positions
 * they drive, the calls they make and how they end. build() writes a definition to the world's
 * resources and sets up an inactive cut-scene; activating it starts play, and the test then steps
 * frames. Unless a test changes the step, a frame lasts 1/64 s, a binary fraction, so times can be
 * compared exactly. The first frame of play is at time 0, so n frames reach (n - 1)/64 s.
 */
#include <gtest/gtest.h>

#include "anim_fixture.h"
#include "engine/core/log.h"

using animtest::Receiver;
using animtest::World;
using engine::anim::Animator;
using engine::anim::Timeline;

namespace {

using Calls = std::vector<std::pair<std::string, long long>>;

// Reduces the listener's log to pairs of text and frame number, so that one comparison checks what
// was called, in which frame and in what order.
Calls calls(const Receiver& r) {
  Calls out;
  for (auto& c : r.calls) out.emplace_back(c.what, c.frame);
  return out;
}

// A one-second cut-scene: the phone shows from 0.25 to 0.75 s and slides up in the first half,
// the door starts opening at 0.5 s, and the listener is called at 0 and at 0.5 s.
const char* ending = R"({"kind": "timeline", "duration": 1, "tracks": [
  {"type": "activation", "name": "phone", "object": "Phone", "clips": [{"start": 0.25, "end": 0.75}], "after": "revert"},
  {"type": "animation", "name": "slide", "object": "Phone", "clips": [{"start": 0, "end": 0.5, "clip": {"curves": [
    {"property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 1, 0]}]}]}}]},
  {"type": "animation", "name": "door", "object": "/Door", "clips": [{"start": 0.5, "state": "pntubuka"}]},
  {"type": "event", "name": "calls", "object": "/Listener", "markers": [
    {"time": 0.5, "operation": "say", "argument": "labirin"}, {"time": 0, "component": "AnimTestReceiver", "operation": "hit"}]}
]})";

// Points at what build() made in the World, so a Stage is of use only while that World lives.
struct Stage {
  engine::SceneObject* cutscene;
  engine::SceneObject* phone;
  Timeline* timeline;
  Animator* door;
  Receiver* listener;
  // Counted by the handlers that tests add after build() has returned, so that they capture the
  // test's own Stage and not the local one in build().
  int finished = 0;
};

// Stores whatever definition it is given under the name "ending". The cut-scene is made inactive
// before it gets its Timeline, so play cannot begin until the test has added its handlers and
// bindings and activates it.
Stage build(World& w, const char* definition, Timeline::WrapMode wrap) {
  w.write("timelines/ending.json", definition);
  w.write("animation/door.json",
          R"({"layers": [{"states": [{"name": "closed"}, {"name": "pntubuka"}]}]})");
  Stage s{};
  s.cutscene = &w.object("Cutscene");
  s.cutscene->setActive(false);
  s.phone = &w.object("Phone", s.cutscene);
  // Hidden at first, so that showing it is visibly the activation track's work and "revert" has a
  // false flag to go back to.
  s.phone->setActive(false);
  s.timeline = s.cutscene->addComponent<Timeline>();
  // Accepted although the door and the listener do not exist yet: a track's object is not needed
  // until play.
  EXPECT_TRUE(s.timeline->asset("ending"));
  s.timeline->wrapMode = wrap;
  auto& door = w.object("Door");
  s.door = door.addComponent<Animator>();
  EXPECT_TRUE(s.door->definition("door"));
  s.listener = w.object("Listener").addComponent<Receiver>();
  return s;
}

TEST(Timeline, ACutSceneActivatesAnimatesCallsAndEnds) {
  World w;
  Stage s = build(w, ending, Timeline::WrapMode::None);
  s.timeline->onFinished([&](Timeline&) { ++s.finished; });
  w.frame(5);
  EXPECT_EQ(s.timeline->state(), Timeline::PlayState::Stopped) << "waits for its object";
  EXPECT_TRUE(s.listener->calls.empty());

  s.cutscene->setActive(true);  // between frames, as a component in the frame would
  EXPECT_EQ(s.timeline->state(), Timeline::PlayState::Playing);
  const long long start = w.engine.time().frame + 1;  // the first frame of play is at time 0
  w.frame();
  // The definition lists the marker at 0.5 s first, yet calls come in order of time.
  EXPECT_EQ(calls(*s.listener), (Calls{{"hit", start}}));
  EXPECT_FALSE(s.phone->activeSelf());

  // The slide takes y from 0 to 1 in 0.5 s, so it is halfway here; the phone's clip includes its
  // start time.
  w.frame(16);  // 0.25 s
  EXPECT_TRUE(s.phone->activeSelf());
  EXPECT_FLOAT_EQ(s.phone->transform().localPosition().y, 0.5f);
  EXPECT_EQ(s.door->GetCurrentState().name, "closed");

  // Stops at 31/64 s, one frame short of the marker and the door's clip, to show that neither
  // comes early.
  w.frame(15);
  EXPECT_EQ(s.listener->calls.size(), 1u);
  w.frame();  // 0.5 s
  EXPECT_EQ(calls(*s.listener), (Calls{{"hit", start}, {"say labirin", start + 32}}));
  EXPECT_EQ(s.door->GetCurrentState().name, "pntubuka");
  // One step of 1/64 s gives 1/64 of the state, so a state without a clip counts as one second
  // long.
  EXPECT_DOUBLE_EQ(s.door->GetCurrentState().normalizedTime, 1.0 / 64)
      << "the door's animator ran in the same frame";
  EXPECT_FLOAT_EQ(s.phone->transform().localPosition().y, 1.0f);

  // A clip's end is exclusive: at exactly 48/64 s the phone is already hidden.
  w.frame(16);  // 0.75 s
  EXPECT_FALSE(s.phone->activeSelf());
  w.frame(15);
  EXPECT_EQ(s.timeline->state(), Timeline::PlayState::Playing);
  EXPECT_EQ(s.finished, 0);
  w.frame();  // 1 s: the end
  EXPECT_EQ(s.timeline->state(), Timeline::PlayState::Stopped);
  EXPECT_EQ(s.finished, 1);
  w.frame(64);
  EXPECT_EQ(s.finished, 1);
  EXPECT_EQ(s.listener->calls.size(), 2u) << "each marker once";
}

// At 60 frames a second 0.1 s is frame 6, 0.5 s frame 30 and 0.7 s frame 42. A sum of steps may
// fall a hair short of such a time, and a plain comparison would then fire the marker one frame
// late.
TEST(Timeline, MarkersFireInTheFrameThatReachesThemWhateverTheStepRounds) {
  World w;
  w.step = 1.0 / 60.0;  // not exact in binary: sums of it land just below or above
  Stage s = build(w, R"({"tracks": [{"type": "event", "object": "/Listener", "markers": [
      {"time": 0.1, "operation": "say", "argument": "a"}, {"time": 0.5, "operation": "say", "argument": "b"},
      {"time": 0.7, "operation": "hit"}]}]})",
                  Timeline::WrapMode::None);
  s.cutscene->setActive(true);
  const long long start = w.engine.time().frame + 1;
  w.frame(60);
  EXPECT_EQ(calls(*s.listener),
            (Calls{{"say a", start + 6}, {"say b", start + 30}, {"hit", start + 42}}));
  // The definition gives no duration, so the last marker sets it; that marker still fires although
  // play ends there.
  EXPECT_DOUBLE_EQ(s.timeline->duration(), 0.7);
  EXPECT_EQ(s.timeline->state(), Timeline::PlayState::Stopped);
}

TEST(Timeline, WrapModesAtTheEnd) {
  const char* twoMarkers = R"({"duration": 0.5, "tracks": [
      {"type": "activation", "name": "phone", "object": "Phone", "clips": [{"start": 0.25, "end": 0.5}]},
      {"type": "event", "object": "/Listener", "markers": [
      {"time": 0, "operation": "say", "argument": "0"}, {"time": 0.25, "operation": "say", "argument": "q"}]}]})";
  {
    SCOPED_TRACE("loop: starts over and fires again");
    World w;
    Stage s = build(w, twoMarkers, Timeline::WrapMode::Loop);
    s.timeline->onFinished([&](Timeline&) { ++s.finished; });
    s.cutscene->setActive(true);
    const long long start = w.engine.time().frame + 1;
    // The last frame is at 80/64 s. A round is 32 frames and 80 = 2 × 32 + 16, which leaves the
    // clock at 16/64 = 0.25 s. The frame that reaches the end is also time 0 of the next round,
    // hence "say 0" at start + 32.
    w.frame(81);
    EXPECT_EQ(calls(*s.listener), (Calls{{"say 0", start},
                                         {"say q", start + 16},
                                         {"say 0", start + 32},
                                         {"say q", start + 48},
                                         {"say 0", start + 64},
                                         {"say q", start + 80}}));
    EXPECT_EQ(s.timeline->state(), Timeline::PlayState::Playing);
    // Starting over does not count as finishing.
    EXPECT_EQ(s.finished, 0);
    EXPECT_DOUBLE_EQ(s.timeline->time(), 0.25);
  }
  {
    SCOPED_TRACE("hold: stays on the last frame and reports the end once");
    World w;
    Stage s = build(w, twoMarkers, Timeline::WrapMode::Hold);
    s.timeline->onFinished([&](Timeline&) { ++s.finished; });
    s.cutscene->setActive(true);
    // Reaches 32/64 = 0.5 s, exactly the end: it is reported now, while the state remains Playing.
    w.frame(33);
    EXPECT_EQ(s.timeline->state(), Timeline::PlayState::Playing);
    EXPECT_DOUBLE_EQ(s.timeline->time(), 0.5);
    EXPECT_TRUE(s.phone->activeSelf()) << "a clip that ends with the cut-scene holds";
    EXPECT_EQ(s.finished, 1);
    w.frame(20);
    EXPECT_EQ(s.finished, 1);
    EXPECT_EQ(s.listener->calls.size(), 2u);
    // Rewinds the clock to 0, but the end was already reported when the clock got there.
    s.timeline->Stop();
    EXPECT_EQ(s.finished, 1) << "once per play";
    EXPECT_EQ(s.timeline->state(), Timeline::PlayState::Stopped);
    EXPECT_DOUBLE_EQ(s.timeline->time(), 0);
    EXPECT_TRUE(s.phone->activeSelf()) << "\"after\" is keep by default";
  }
}

TEST(Timeline, PauseStopAndDeactivation) {
  World w;
  Stage s = build(w, ending, Timeline::WrapMode::None);
  s.timeline->onFinished([&](Timeline&) { ++s.finished; });
  s.cutscene->setActive(true);
  // Leaves the clock at 19/64 s: after the phone's start at 16/64 and before the second marker at
  // 32/64.
  w.frame(20);
  s.timeline->Pause();
  w.frame(40);
  EXPECT_DOUBLE_EQ(s.timeline->time(), 19.0 / 64);
  EXPECT_EQ(s.listener->calls.size(), 1u);
  // After a pause, play goes on from 19/64 s and does not start over, so "hit" is not called
  // again.
  s.timeline->Play();
  w.frame();
  EXPECT_DOUBLE_EQ(s.timeline->time(), 20.0 / 64);
  EXPECT_TRUE(s.phone->activeSelf());

  s.timeline->Stop();
  // Stop() before the end still reports a finish, unlike the deactivation further down.
  EXPECT_EQ(s.finished, 1);
  EXPECT_FALSE(s.phone->activeSelf()) << "\"after\": \"revert\" gives back the flag it had";
  w.frame(5);
  EXPECT_EQ(s.listener->calls.size(), 1u);

  // Shown again, it plays from the start; hidden, it stops without reporting an end.
  s.cutscene->setActive(false);
  s.cutscene->setActive(true);
  // Reaches only 9/64 s, so the one new call is "hit" at time 0.
  w.frame(10);
  EXPECT_EQ(s.listener->calls.size(), 2u);
  s.cutscene->setActive(false);
  EXPECT_EQ(s.timeline->state(), Timeline::PlayState::Stopped);
  EXPECT_EQ(s.finished, 1);
}

TEST(Timeline, SceneBindingsTakePrecedenceAndBadCallsDoNotStopPlay) {
  World w;
  Stage s =
      build(w, R"({"tracks": [{"type": "event", "name": "calls", "object": "/Listener", "markers": [
      {"time": 0.25, "operation": "vanish"}, {"time": 0.5, "operation": "say", "argument": "on"},
      {"time": 0.75, "operation": "say"}]}]})",
            Timeline::WrapMode::None);
  auto* other = w.object("Other").addComponent<Receiver>();
  // Matched by the track's name, "calls"; it wins even though the track's own path, "/Listener",
  // leads to an existing object.
  s.timeline->bindings.push_back({"calls", &other->object()});
  engine::log::Capture log;
  s.cutscene->setActive(true);
  w.frame(64);
  EXPECT_TRUE(s.listener->calls.empty());
  ASSERT_EQ(other->calls.size(), 1u);
  EXPECT_EQ(other->calls[0].what, "say on");
  // The marker names no component, which the message shows as an asterisk.
  EXPECT_TRUE(log.contains("call Other.*.vanish: no such operation"));
  int errors = 0;
  for (auto& e : log.entries()) errors += e.level == engine::log::Level::Error;
  EXPECT_EQ(errors, 2) << "the unknown operation and the missing argument";
}

TEST(Timeline, DefinitionProblemsAndMissingObjects) {
  World w;
  w.write("timelines/overlap.json", R"({"tracks": [{"type": "activation", "object": "X",
      "clips": [{"start": 0, "end": 1}, {"start": 0.5, "end": 2}]}]})");
  w.write("timelines/typo.json", R"({"tracks": [{"type": "evnt", "markers": []}]})");
  w.write("timelines/lost.json",
          R"({"tracks": [{"type": "activation", "name": "ghost", "object": "Nope",
      "clips": [{"start": 0, "end": 1}]}]})");
  auto& o = w.object("Cutscene");
  o.setActive(false);
  // Set up without build(), so wrapMode keeps its default; the check on state() after play relies
  // on that being Hold.
  auto* t = o.addComponent<Timeline>();
  engine::log::Capture log;
  EXPECT_FALSE(t->asset("overlap"));
  EXPECT_FALSE(t->asset("typo"));
  EXPECT_FALSE(t->asset("absent"));
  EXPECT_TRUE(
      log.contains("Cutscene (Timeline): cannot use timeline \"overlap\": timelines/overlap.json: "
                   "tracks[0].clips[1].start: overlaps the clip before it"));
  EXPECT_TRUE(
      log.contains("Cutscene (Timeline): cannot use timeline \"typo\": timelines/typo.json: "
                   "tracks[0].type: unknown track type \"evnt\" (did you mean \"event\"?)"));
  EXPECT_TRUE(
      log.contains("Cutscene (Timeline): cannot use timeline \"absent\": timelines/absent.json: "
                   "no such timeline file in the resource folder"));
  ASSERT_TRUE(t->asset("lost"));
  // Drops the loading errors, so that the next match can only come from play.
  log.clear();
  o.setActive(true);
  // Reaches 69/64 s, past the one-second duration, where WrapMode::None would have stopped.
  w.frame(70);
  EXPECT_TRUE(
      log.contains("Cutscene (Timeline): timeline \"lost\" track \"ghost\": no object \"Nope\" "
                   "(nor a binding for it)"));
  EXPECT_EQ(t->state(), Timeline::PlayState::Playing) << "hold: the rest of the cut-scene plays on";

  // Written through the member model, a refused asset throws where the direct call returns false,
  // and the timeline keeps the one it had.
  const auto& type = engine::reflect::typeOf<Timeline>();
  EXPECT_THROW(type.instanceMember("asset").write(engine::reflect::Value::ref(t),
                                                  engine::reflect::Value::of("typo")),
               engine::reflect::Error);
  EXPECT_EQ(t->asset(), "lost");
}

}  // namespace

namespace {

TEST(Timeline, ClocksAndJumps) {
  const char* markers =
      R"({"duration": 2, "tracks": [{"type": "event", "object": "/Listener", "markers": [
      {"time": 0.25, "operation": "say", "argument": "a"}, {"time": 1, "operation": "say", "argument": "b"},
      {"time": 1.5, "operation": "say", "argument": "c"}]}]})";
  {
    SCOPED_TRACE("scaled time stops while paused, unscaled time goes on");
    World w;
    Stage s = build(w, markers, Timeline::WrapMode::None);
    w.engine.timeScale(0);
    s.cutscene->setActive(true);
    w.frame(32);
    EXPECT_DOUBLE_EQ(s.timeline->time(), 0);
    s.timeline->updateMode = engine::anim::UpdateMode::UnscaledTime;
    // The frame at time 0 is already spent, so 32 more reach 32/64 = 0.5 s, past marker "a" alone.
    w.frame(32);
    EXPECT_DOUBLE_EQ(s.timeline->time(), 0.5);
    EXPECT_EQ(s.listener->calls.size(), 1u);
  }
  {
    SCOPED_TRACE("a jump fires nothing on the way, and what is at its target once");
    World w;
    Stage s = build(w, markers, Timeline::WrapMode::None);
    s.cutscene->setActive(true);
    w.frame();
    // Skips "a" at 0.25 s, which must stay silent, and lands exactly on "b", which fires in the
    // next frame.
    s.timeline->time(1.0);
    w.frame();
    EXPECT_EQ(calls(*s.listener), (Calls{{"say b", w.engine.time().frame}}));
    // Adds 40/64 = 0.625 s, enough to pass "c" at 1.5 s but not the end at 2 s; a total of two
    // shows that "b" did not repeat.
    w.frame(40);
    EXPECT_EQ(calls(*s.listener).size(), 2u);
    EXPECT_EQ(s.listener->calls.back().what, "say c");
  }
}

}  // namespace
