// Chains of calls that scene data wires into loops: persistent calls, messages, delayed calls and
// events that lead back to themselves end in one logged error, never in a stack overflow.
#include "engine/core/call_chain.h"

#include <gtest/gtest.h>

#include "core_fixture.h"
#include "engine/core/persistent_call.h"
#include "engine/core/scene_object.h"
#include "engine/core/subscribers.h"

namespace {

using coretest::World;

// Runs the calls it is wired to (as a button's press does) or messages its own object.
class Relay : public engine::Behaviour {
 public:
  std::vector<engine::PersistentCall> next;
  std::string message;  // sent to the own object on relay(), when set
  int runs = 0;
  void relay() {
    ++runs;
    for (const engine::PersistentCall& c : next) c.invoke();
    if (!message.empty()) object().sendMessage(message);
  }
  void later() {
    ++runs;
    invokeLater("relay", 0);
  }
};

const bool registered = [] {
  engine::reflect::Class<Relay>("ChainRelay")
      .base<engine::Behaviour>()
      .field("next", &Relay::next)
      .method("relay", &Relay::relay)
      .method("later", &Relay::later);
  return true;
}();

engine::PersistentCall callOf(engine::SceneObject& target, const std::string& operation) {
  engine::PersistentCall c;
  c.target = &target;
  c.component = "ChainRelay";
  c.operation = operation;
  return c;
}

int errorsAbout(const engine::log::Capture& log, const std::string& part) {
  int n = 0;
  for (const auto& e : log.entries())
    if (e.level == engine::log::Level::Error && e.message.find(part) != std::string::npos) ++n;
  return n;
}

const std::string tooDeep = "calls nest more than 64 deep";

struct ChainWorld : World {
  engine::SceneObject* a = nullptr;
  engine::SceneObject* b = nullptr;
  Relay* ra = nullptr;
  Relay* rb = nullptr;
  ChainWorld() {
    start();
    a = &scene().createObject("A");
    b = &scene().createObject("B");
    ra = a->addComponent<Relay>();
    rb = b->addComponent<Relay>();
  }
};

TEST(CallChain, LoopsThroughScenesDataEndInOneErrorAndRunAgainTheSameWay) {
  struct Case {
    const char* name;
    std::function<void(ChainWorld&)> wire;
    int maxRuns;  // the refused loop still ran at most this often
  };
  const std::vector<Case> cases = {
      {"a press that presses itself", [](ChainWorld& w) { w.ra->next = {callOf(*w.a, "relay")}; },
       2 * engine::maxCallChain},
      {"two that press each other",
       [](ChainWorld& w) {
         w.ra->next = {callOf(*w.b, "relay")};
         w.rb->next = {callOf(*w.a, "relay")};
       },
       2 * engine::maxCallChain},
      // Without unwinding, this would run 2^64 times.
      {"a press that presses itself twice",
       [](ChainWorld& w) {
         w.ra->next = {callOf(*w.a, "relay"), callOf(*w.a, "relay")};
       },
       2 * engine::maxCallChain},
      {"a message to its own object", [](ChainWorld& w) { w.ra->message = "relay"; },
       2 * engine::maxCallChain},
      {"a call and a message in turn",
       [](ChainWorld& w) {
         w.ra->next = {callOf(*w.b, "relay")};
         w.rb->message = "relay";
         w.rb->next = {callOf(*w.a, "relay")};
       },
       2 * engine::maxCallChain},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChainWorld w;
    c.wire(w);
    for (int round = 0; round < 2; ++round) {
      engine::log::Capture log;
      w.ra->runs = w.rb->runs = 0;
      callOf(*w.a, "relay").invoke();
      EXPECT_EQ(errorsAbout(log, tooDeep), 1) << ::testing::PrintToString(log.messages());
      EXPECT_LE(w.ra->runs + w.rb->runs, c.maxRuns);
      EXPECT_GE(w.ra->runs + w.rb->runs, engine::maxCallChain / 2);
      EXPECT_EQ(engine::ChainedCall::depth(), 0);
    }
  }
}

TEST(CallChain, TheErrorNamesTheCallAndTheWorkAroundTheLoopGoesOn) {
  ChainWorld w;
  w.ra->next = {callOf(*w.a, "relay")};
  engine::Subscribers<> event;
  std::vector<std::string> ran;
  event.add([&] { ran.push_back("before"); });
  event.add([&] { callOf(*w.a, "relay").invoke(); });
  event.add([&] { ran.push_back("after"); });

  engine::log::Capture log;
  event.raise([] { return "test event"; });
  EXPECT_EQ(ran, (std::vector<std::string>{"before", "after"}));
  ASSERT_EQ(errorsAbout(log, tooDeep), 1);
  EXPECT_EQ(errorsAbout(log, "call A.ChainRelay.relay: " + tooDeep), 1)
      << ::testing::PrintToString(log.messages());
  // The loop was refused inside the event; a later call that nests far less runs whole.
  w.ra->next.clear();
  w.ra->runs = 0;
  EXPECT_TRUE(callOf(*w.a, "relay").invoke());
  EXPECT_EQ(w.ra->runs, 1);
}

TEST(CallChain, ADeepChainThatIsNoLoopRunsWhole) {
  World w;
  w.start();
  // Forty relays in a row: deep, but well within the limit.
  std::vector<Relay*> relays;
  std::vector<engine::SceneObject*> objects;
  for (int i = 0; i < 40; ++i) {
    objects.push_back(&w.scene().createObject("R" + std::to_string(i)));
    relays.push_back(objects.back()->addComponent<Relay>());
  }
  for (int i = 0; i + 1 < 40; ++i) relays[i]->next = {callOf(*objects[i + 1], "relay")};
  engine::log::Capture log;
  callOf(*objects[0], "relay").invoke();
  EXPECT_EQ(errorsAbout(log, tooDeep), 0);
  for (Relay* r : relays) EXPECT_EQ(r->runs, 1);
}

TEST(CallChain, AnEventWhoseSubscriberRaisesItAgainEndsInOneError) {
  engine::Subscribers<int> event;
  int runs = 0;
  std::function<void(int)> again = [&](int n) {
    ++runs;
    event.raise([] { return "Door (dmanagerkeren).dialogselesai"; }, n + 1);
  };
  event.add(again);
  event.add(again);  // two subscribers: the loop fans out
  engine::log::Capture log;
  event.raise([] { return "Door (dmanagerkeren).dialogselesai"; }, 0);
  EXPECT_EQ(errorsAbout(log, "Door (dmanagerkeren).dialogselesai: " + tooDeep), 1)
      << ::testing::PrintToString(log.messages());
  EXPECT_LE(runs, 2 * engine::maxCallChain);
  EXPECT_EQ(engine::ChainedCall::depth(), 0);
}

TEST(CallChain, ADelayedCallIsALinkOfTheChainAndARepeatingOneStillRepeats) {
  ChainWorld w;
  // "later" schedules "relay" for the next frame, which presses itself through its calls.
  w.ra->next = {callOf(*w.a, "relay")};
  w.ra->later();
  engine::log::Capture log;
  w.frame();
  EXPECT_EQ(errorsAbout(log, tooDeep), 1);
  // A call that schedules itself again is no loop on the stack: it runs once a frame.
  w.ra->next = {callOf(*w.a, "later")};
  w.ra->runs = 0;
  w.ra->later();
  log.clear();
  w.frame(5);
  EXPECT_EQ(errorsAbout(log, tooDeep), 0);
  EXPECT_GE(w.ra->runs, 5);
}

}  // namespace
