/*
 * Checks the registry that ties callbacks to event ids and has the ads SDK's receiver call them
 * when a text equal to the id arrives. Each test builds a RegistryWorld, registers through the
 * static calls, which make the registry object on demand, and then plays the SDK's part by
 * dispatching ids with grant. Results are read from three places: the callbacks that ran, the ids
 * the registry lists, and the log, whose lines and their order are compared exactly.
 */
#include "publisher/AdEventManager.h"

#include <gtest/gtest.h>

#include <regex>

#include "engine/core/scene_object.h"
#include "publisher_world.h"

namespace {

using AdEvent::AdEventManager;
using publishertest::PublisherWorld;

// Has to stay above the three log lines, which are built from it when the program starts, in order
// of declaration.
const std::string reward = AdEventManager::RewardId;
const std::string registered = "<color=#00FFFFFF>event:" + reward + " register <color=#00FF00FF>success</color></color>";
const std::string refused = "<color=#00FFFFFF>event:" + reward + " register <color=#FF0000FF>failure</color></color>";
const std::string unregistered = "<color=#FF00FFFF>event:" + reward + " unregister <color=#00FF00FF>success</color></color>";

struct RegistryWorld : PublisherWorld {
  RegistryWorld() { load("kosong"); }
  // Hands the text straight to the receiver, as if the SDK had reported it, so no ad request needs
  // to have come before.
  void grant(const std::string& text = reward) { engine::ads::sdk(engine).receiver().dispatch(text); }
  std::vector<engine::SceneObject*> registries() {
    std::vector<engine::SceneObject*> out;
    // Objects already marked for destruction are skipped, so a dying registry is not counted
    // beside its successor.
    for (const auto& o : engine.keptScene().objects())
      if (o->name() == "AdEventManager" && !o->destroying()) out.push_back(o.get());
    return out;
  }
  // Needs a registry to exist: at(0) throws when none has been made yet.
  AdEventManager& registry() { return *registries().at(0)->getComponent<AdEventManager>(); }
};

TEST(AdEventManager, ALaterRewardTakesThePlaceOfAnEarlierOne) {
  RegistryWorld w;
  std::vector<std::string> ran;
  AdEventManager::PostReward([&] { ran.push_back("first"); });
  AdEventManager::PostReward([&] { ran.push_back("second"); });
  // The second call first unregisters the earlier callback, then registers its own and asks for
  // another ad, so the receiver holds one callback for the id at a time.
  EXPECT_EQ(w.log.messages(), (std::vector<std::string>{
                                  registered, "ads: RewardVideo [\"8750056446329\"]", unregistered,
                                  registered, "ads: RewardVideo [\"8750056446329\"]"}));
  w.grant();
  w.grant();  // a grant that arrives twice runs the reward twice
  EXPECT_EQ(ran, (std::vector<std::string>{"second", "second"}));
  EXPECT_EQ(w.registry().RegisteredIds(), (engine::reflect::List<std::string>{reward}));
}

TEST(AdEventManager, OnlyTheExactIdRunsACallback) {
  RegistryWorld w;
  int runs = 0;
  AdEventManager::PostReward([&] { ++runs; });
  // A trailing space, a leading space, a missing first character and an extra digit: matching by
  // prefix, by substring or after trimming would run the callback for at least one of them.
  for (const std::string& near : {reward + " ", " " + reward, reward.substr(1), reward + "0"}) w.grant(near);
  EXPECT_EQ(runs, 0);
  AdEventManager::PostReward({});  // without an action: nothing registered, nothing asked
  // The one request comes from the first PostReward.
  EXPECT_EQ(w.sdk().requests().size(), 1u);
}

TEST(AdEventManager, AcquiredEventsGetFreshIdsAndReleaseSilentlyWhenUnknown) {
  RegistryWorld w;
  int a = 0, b = 0;
  auto first = AdEventManager::AcquireEvent([&] { ++a; });
  auto second = AdEventManager::AcquireEvent([&] { ++b; });
  // The form of a random, version 4 UUID: the third block starts with 4 and the fourth with 8, 9,
  // a or b.
  const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  EXPECT_TRUE(std::regex_match(first->id, form)) << first->id;
  EXPECT_TRUE(std::regex_match(second->id, form)) << second->id;
  EXPECT_NE(first->id, second->id);
  EXPECT_EQ(w.registry().RegisteredIds(), (engine::reflect::List<std::string>{first->id, second->id}));
  w.grant(second->id);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);

  w.log.clear();
  AdEventManager::ReleaseEvent("never-registered");
  EXPECT_TRUE(w.log.messages().empty());
  first->Release();
  EXPECT_EQ(w.log.messages(), (std::vector<std::string>{"<color=#FF00FFFF>event:" + first->id +
                                                        " unregister <color=#00FF00FF>success</color></color>"}));
  w.grant(first->id);
  EXPECT_EQ(a, 0);
}

TEST(AdEventManager, ARefusedRegistrationIsLoggedAsFailureAndStillKept) {
  RegistryWorld w;
  // Occupies the id in the SDK's receiver first, which makes the registry's own registration fail.
  engine::ads::sdk(w.engine).receiver().add(reward, [](const std::string&) {});
  AdEventManager::PostReward([] {});
  EXPECT_TRUE(w.log.contains(refused));
  EXPECT_EQ(w.registry().RegisteredIds(), (engine::reflect::List<std::string>{reward}));
}

TEST(AdEventManager, TheRegistryIsOneKeptObjectMadeByTheFirstCallAndMadeAgainOnceDestroyed) {
  RegistryWorld w;
  EXPECT_TRUE(w.registries().empty());
  AdEventManager::PostReward([] {});
  ASSERT_EQ(w.registries().size(), 1u);
  engine::SceneObject* made = w.registries()[0];
  EXPECT_EQ(made->getComponent<AdEventManager>()->executionOrder(), -1000);
  w.load("kosong");  // the next scene load
  // Run after another scene load, so it has to find the existing registry; the list then holds two
  // ids, the reward and this one.
  AdEventManager::AcquireEvent([] {});
  ASSERT_EQ(w.registries().size(), 1u);
  EXPECT_EQ(w.registries()[0], made);
  EXPECT_EQ(w.registry().RegisteredIds().size(), 2u);

  made->destroy();
  w.log.clear();
  w.frame();  // disabled on its way out: every id is unregistered, each with its line
  EXPECT_EQ(w.log.count(unregistered), 1);
  EXPECT_TRUE(w.registries().empty());
  // Even a release of an unknown id makes a registry, and the new one starts empty instead of
  // taking over the old ids.
  AdEventManager::ReleaseEvent(reward);
  ASSERT_EQ(w.registries().size(), 1u);
  EXPECT_TRUE(w.registry().RegisteredIds().empty());
  EXPECT_FALSE(engine::ads::sdk(w.engine).receiver().has(reward));
}

TEST(AdEventManager, DisablingUnregistersEverythingAndEnablingStartsEmpty) {
  RegistryWorld w;
  int runs = 0;
  AdEventManager::PostReward([&] { ++runs; });
  auto other = AdEventManager::AcquireEvent([&] { ++runs; });
  AdEventManager& registry = w.registry();
  w.log.clear();
  registry.enabled(false);
  // The lines come in the order in which the ids were registered.
  EXPECT_EQ(w.log.messages(),
            (std::vector<std::string>{unregistered, "<color=#FF00FFFF>event:" + other->id +
                                                        " unregister <color=#00FF00FF>success</color></color>"}));
  registry.enabled(true);
  EXPECT_TRUE(registry.RegisteredIds().empty());
  // Both ids are sent again to show that the callbacks are gone from the SDK's receiver too, not
  // just from the registry's list.
  w.grant();
  w.grant(other->id);
  EXPECT_EQ(runs, 0);
}

}  // namespace
