/*
 * Runs coroutine sequences and delayed calls by name on a Runner component and compares the frame
 * numbers it records with frames worked out by hand. Each test builds its own SequenceWorld,
 * starts work between frames, steps the engine with frame(n) and then reads marks. The expected
 * values count from the frame current at the start, at 60 frames a second. Log captures cover the
 * cases where a sequence or a call cannot run.
 */
#include <gtest/gtest.h>

#include "core_fixture.h"

using namespace coretest;
using engine::SceneObject;
using engine::Sequence;

namespace {

// A behaviour that runs whatever sequence a test hands it and records the frames it resumed in.
class Runner : public engine::Behaviour {
 public:
  std::vector<long long> marks;
  void mark() { marks.push_back(engine().time().frame); }
  // The sign tells a delayed call from a sequence step: ping in frame 42 stores -42, mark stores
  // 42.
  void ping() { marks.push_back(-engine().time().frame); }
};

// Delayed calls find their operation by name through reflection, so ping has to be registered
// before a test runs; initialising this constant does it.
const bool registered = [] {
  engine::reflect::Class<Runner>("Runner").base<engine::Behaviour>().method("ping", &Runner::ping);
  return true;
}();

// Tests count from now() after construction, so the runner's first frame is already behind them.
struct SequenceWorld : World {
  Runner* runner;
  SceneObject* object;
  SequenceWorld() {
    start();
    object = &scene().createObject("R");
    runner = object->addComponent<Runner>();
    frame();  // frame 2: the runner has had its first frame
  }
  long long now() { return engine.time().frame; }
};

// The coroutine holds the runner by reference across its waits, so it relies on ending before the
// runner is gone.
Sequence waitSeconds(Runner& r, double seconds, int times) {
  for (int i = 0; i < times; ++i) {
    co_await engine::wait(seconds);
    r.mark();
  }
}

TEST(Sequences, WaitsRoundUpToWholeFramesOfScaledTime) {
  struct Case {
    double seconds;
    long long framesLater;
  };
  // At 60 frames a second: 0.03 s needs 2 frames, 0.05 s exactly 3, 0 s still one.
  for (const Case c : {Case{0.03, 2}, Case{0.05, 3}, Case{0.0, 1}, Case{1.0, 60}}) {
    SequenceWorld w;
    const long long started = w.now();
    w.runner->startSequence(waitSeconds(*w.runner, c.seconds, 1));
    w.frame(100);
    // Exactly one mark must exist before marks[0] is read. The 100 frames leave room for the
    // longest case, 60.
    ASSERT_EQ(w.runner->marks.size(), 1u) << c.seconds;
    EXPECT_EQ(w.runner->marks[0], started + c.framesLater) << c.seconds;
  }
}

TEST(Sequences, TimeScaleZeroHoldsWaitsButNotFrames) {
  SequenceWorld w;
  // 0.1 s is 6 frames. The 30 frames at scale zero must add nothing, so the mark comes only after
  // 6 more at scale one.
  w.runner->startSequence(waitSeconds(*w.runner, 0.1, 1));
  w.engine.timeScale(0);
  w.frame(30);
  EXPECT_TRUE(w.runner->marks.empty());
  w.engine.timeScale(1);
  w.frame(6);
  EXPECT_EQ(w.runner->marks.size(), 1u);
}

Sequence steps(Runner& r, bool& flag) {
  r.mark();  // runs inside startSequence
  co_await engine::nextFrame();
  r.mark();
  co_await engine::until([&] { return flag; });
  r.mark();
  co_await engine::frames(3);
  r.mark();
}

TEST(Sequences, FirstStepRunsAtOnceThenNextFrameUntilAndFrameCounts) {
  SequenceWorld w;
  bool flag = false;
  const long long s = w.now();
  auto handle = w.runner->startSequence(steps(*w.runner, flag));
  EXPECT_EQ(w.runner->marks, (std::vector<long long>{s}));
  w.frame(5);
  EXPECT_EQ(w.runner->marks, (std::vector<long long>{s, s + 1}));
  // The flag turns true after frame s + 5, so until sees it in s + 6; frames(3) then ends in s +
  // 9.
  flag = true;
  w.frame();
  EXPECT_EQ(w.runner->marks.back(), s + 6);
  w.frame(3);
  EXPECT_EQ(w.runner->marks.back(), s + 9);
  EXPECT_FALSE(handle.running());
}

// A handle stepped like an enumerator: true while not finished.
struct Stepper {
  int steps = 0;
  int limit = 2;
  // With limit 2 the first call gives 1 < 2, true, and the second 2 < 2, false.
  bool MoveNext() { return ++steps < limit; }
};

Sequence onHandles(Runner& r, Stepper& s) {
  co_await s;
  r.mark();
}

TEST(Sequences, SteppedHandleIsAskedAtOnceAndThenOncePerFrame) {
  SequenceWorld w;
  Stepper s;  // first MoveNext true, second false: one frame of waiting
  const long long start = w.now();
  w.runner->startSequence(onHandles(*w.runner, s));
  EXPECT_EQ(s.steps, 1);
  w.frame();
  EXPECT_EQ(s.steps, 2);
  EXPECT_EQ(w.runner->marks, (std::vector<long long>{start + 1}));
}

Sequence child(Runner& r) {
  co_await engine::nextFrame();
  r.mark();
}

Sequence parent(Runner& r) {
  co_await child(r);
  r.mark();  // resumes in the frame the child finished
  co_await child(r);
}

TEST(Sequences, NestedSequenceRunsAsPartOfItsParent) {
  SequenceWorld w;
  const long long s = w.now();
  auto h = w.runner->startSequence(parent(*w.runner));
  w.frame(3);
  // The first child marks s + 1 and the parent goes on in that same frame; the second child waits
  // one more, giving s + 2.
  EXPECT_EQ(w.runner->marks, (std::vector<long long>{s + 1, s + 1, s + 2}));
  EXPECT_FALSE(h.running());
}

TEST(Sequences, EndWithDeactivationAndDestructionButNotWithDisabling) {
  SequenceWorld w;
  w.runner->startSequence(waitSeconds(*w.runner, 0.1, 100));
  w.runner->enabled(false);
  // Seven frames hold one 0.1 s wait, due after 6; the second would be due after 12.
  w.frame(7);
  EXPECT_EQ(w.runner->marks.size(), 1u);  // disabling does not stop it
  w.object->setActive(false);
  w.frame(30);
  EXPECT_EQ(w.runner->marks.size(), 1u);
  w.object->setActive(true);
  auto running = w.runner->startSequence(waitSeconds(*w.runner, 0.1, 100));
  // The handle can be asked after the component is gone, when the raw pointer may no longer be
  // used.
  engine::Handle<Runner> owner(w.runner);
  w.object->destroy();
  EXPECT_TRUE(running.running());
  w.frame(30);  // destroyed at the end of the first of these frames; nothing runs after it
  EXPECT_FALSE(owner);
  EXPECT_FALSE(running.running());
}

Sequence stopsItself(Runner& r, SceneObject& o) {
  r.mark();
  co_await engine::nextFrame();
  // The call returns into the sequence, so the mark below is still made. The end shows at the next
  // wait: two marks, not three.
  o.setActive(false);  // ends this very sequence
  r.mark();
  co_await engine::nextFrame();
  r.mark();
}

TEST(Sequences, SequenceThatDeactivatesItsOwnObjectEndsSafely) {
  SequenceWorld w;
  w.runner->startSequence(stopsItself(*w.runner, *w.object));
  w.frame(3);
  EXPECT_EQ(w.runner->marks.size(), 2u);
}

Sequence throws(Runner& r) {
  co_await engine::nextFrame();
  r.mark();
  throw std::runtime_error("broken");
}

TEST(Sequences, ExceptionEndsTheSequenceWithALogLine) {
  SequenceWorld w;
  engine::log::Capture log;
  auto h = w.runner->startSequence(throws(*w.runner));
  w.frame(3);
  EXPECT_FALSE(h.running());
  EXPECT_TRUE(log.contains("R (Runner): timed sequence ended by an exception: broken"));
}

TEST(Sequences, CannotStartOnAnInactiveObject) {
  SequenceWorld w;
  w.object->setActive(false);
  engine::log::Capture log;
  auto h = w.runner->startSequence(waitSeconds(*w.runner, 0.1, 1));
  EXPECT_FALSE(h.running());
  EXPECT_EQ(log.entries().size(), 1u);
}

TEST(DelayedCalls, RunByNameOnScaledTimeAndSurviveDeactivation) {
  SequenceWorld w;
  const long long s = w.now();
  w.runner->invokeLater("ping", 0.5);
  EXPECT_TRUE(w.runner->isInvoking("ping"));
  w.object->setActive(false);
  w.engine.timeScale(0);
  // The 0.5 s delay needs 30 frames of running time; the 10 held ones push it to s + 40. A single
  // entry after 50 frames shows that it ran once, although the object was inactive.
  w.frame(10);
  EXPECT_TRUE(w.runner->marks.empty());
  w.engine.timeScale(1);
  w.frame(40);
  EXPECT_EQ(w.runner->marks, (std::vector<long long>{-(s + 40)}));
  EXPECT_FALSE(w.runner->isInvoking("ping"));
}

TEST(DelayedCalls, RepeatCancelAndEndWithDestruction) {
  SequenceWorld w;
  const long long s = w.now();
  // The first 0.1 is the delay and the second the interval, 6 frames each, hence calls at 6, 12
  // and 18.
  w.runner->invokeRepeating("ping", 0.1, 0.1);
  w.frame(18);
  EXPECT_EQ(w.runner->marks, (std::vector<long long>{-(s + 6), -(s + 12), -(s + 18)}));
  w.runner->cancelInvoke("ping");
  w.frame(12);
  EXPECT_EQ(w.runner->marks.size(), 3u);
  w.runner->invokeLater("ping", 0.1);
  engine::Handle<Runner> owner(w.runner);
  w.object->destroy();
  w.frame(12);  // the call is dropped with its owner (the sanitizer build sees any stray call)
  EXPECT_FALSE(owner);
}

TEST(DelayedCalls, UnknownOperationIsReportedOnce) {
  SequenceWorld w;
  engine::log::Capture log;
  w.runner->invokeRepeating("pong", 0.0, 0.1);
  // Twenty frames cover several due times of a 0.1 s repeat, so a report for each attempt would
  // count above 1.
  w.frame(20);
  EXPECT_EQ(log.count("R (Runner): no operation \"pong\" without arguments for a delayed call"), 1);
}

}  // namespace
