// The one subscriber list: order, changes during a raise, owners, failing subscribers.
#include "engine/core/subscribers.h"

#include <gtest/gtest.h>

#include "core_fixture.h"

namespace {

using engine::Subscribers;
using Calls = std::vector<std::string>;

// Checks the list by what its callbacks leave in `calls`: each one made by say() appends its name
// and the raised text, so one comparison shows who ran, in what order and how often. raise() also
// hands the list a function that gives the event's name, which turns up in the log when a callback
// throws. The callbacks hold `this`, so they must not outlive the fixture.
struct SubscribersTest : ::testing::Test {
  Subscribers<const std::string&> list;
  Calls calls;
  void raise(const std::string& what = "x") {
    list.raise([] { return "test event"; }, what);
  }
  std::function<void(const std::string&)> say(std::string name) {
    return [this, name](const std::string& what) { calls.push_back(name + " " + what); };
  }
};

TEST_F(SubscribersTest, RunInOrderAndTheSameCallbackTwiceRunsTwice) {
  auto twice = say("twice");
  list.add(say("first"));
  list.add(twice);
  const int again = list.add(twice);
  EXPECT_EQ(list.add(nullptr), 0) << "an empty callback is not added";
  raise();
  EXPECT_EQ(calls, (Calls{"first x", "twice x", "twice x"}));
  EXPECT_TRUE(list.remove(again));
  EXPECT_FALSE(list.remove(again));
  calls.clear();
  raise("y");
  EXPECT_EQ(calls, (Calls{"first y", "twice y"}));
}

TEST_F(SubscribersTest, ChangesDuringARaiseTakeEffectAsTheRulesSay) {
  int later = 0, self = 0, removed = 0;
  // Captures by reference, because `self` and `removed` get their ids only after the add() calls
  // return, and the callback reads them during the raise.
  self = list.add([&](const std::string&) {
    calls.push_back("self");
    list.remove(self);
    list.remove(removed);
    // Reached once, since the callback has just removed itself.
    list.add([&](const std::string&) { ++later; });
  });
  removed = list.add(say("removed"));
  list.add([&](const std::string& what) {
    calls.push_back("nested " + what);
    if (what == "outer") raise("inner");
  });
  raise("outer");
  EXPECT_EQ(calls, (Calls{"self", "nested outer", "nested inner"}))
      << "removed ones are skipped, also in a raise inside the raise";
  EXPECT_EQ(later, 1) << "added during the raise: from the next one on, the nested one included";
  // Three were added up front; two are gone, which leaves the nested one and the one added during
  // the raise.
  EXPECT_EQ(list.size(), 2u);
  raise();
  EXPECT_EQ(later, 2);
}

TEST_F(SubscribersTest, OwnersNameSubscriptionsAndThoseThatDieEndThem) {
  coretest::World w;
  w.start();
  engine::SceneObject& object = w.scene().createObject("Owner");
  auto lifetime = std::make_unique<engine::Lifetime>();
  int key = 0;
  list.add(say("object"), &object);
  list.add(say("lifetime"), lifetime.get());
  list.add(say("key"), &key);
  list.add(say("key again"), &key);
  EXPECT_TRUE(list.remove(&key)) << "the most recent of the owner";
  EXPECT_TRUE(list.contains(&object));
  raise();
  EXPECT_EQ(calls, (Calls{"object x", "lifetime x", "key x"}));

  object.destroy();
  w.frame();
  lifetime.reset();
  calls.clear();
  raise();
  // The address of an int tells nothing about when the int dies, so this subscription stays,
  // unlike those of the object and the lifetime.
  EXPECT_EQ(calls, (Calls{"key x"}));
  EXPECT_EQ(list.size(), 1u);
  EXPECT_FALSE(list.contains(&object));
}

TEST_F(SubscribersTest, AFailingSubscriberIsLoggedAndTheRestStillRun) {
  engine::log::Capture log;
  list.add([](const std::string&) { throw std::runtime_error("broken"); });
  // An int has no what() to log, hence "unknown exception" below.
  list.add([](const std::string&) { throw 7; });
  list.add(say("after"));
  raise();
  EXPECT_EQ(calls, (Calls{"after x"}));
  EXPECT_TRUE(log.contains("test event: broken"));
  EXPECT_TRUE(log.contains("test event: unknown exception"));
}

}  // namespace
