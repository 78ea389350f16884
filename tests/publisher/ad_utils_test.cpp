/*
 * Checks the static ad helpers by their visible results: the strings they build, the lines they
 * log and the requests that reach the SDK through a PublisherWorld. A reward takes two steps:
 * ShowReward registers a target, an operation and an argument and asks for a video, and nothing is
 * delivered until the id of that request is dispatched back. RewardWorld plays that second step,
 * and its Probe keeps what it heard.
 */
#include "publisher/AdUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "probe.h"
#include "publisher/ObsoleteAttribute.h"
#include "publisher_world.h"

namespace {

using engine::Color;
using engine::reflect::Value;
using publishertest::Probe;
using publishertest::PublisherWorld;

// The nested call puts the colour tag inside the size tag. Empty text still gets both tags, and a
// negative size is written as it is.
TEST(AdUtils, WrapsTextInColourAndSizeMarkup) {
  EXPECT_EQ(AdUtils::SetColor("abc", {1, 0.5f, 0, 1}), "<color=#FF7F00FF>abc</color>");
  EXPECT_EQ(AdUtils::SetSize("x", 20), "<size=20>x</size>");
  EXPECT_EQ(AdUtils::SetSize(AdUtils::SetColor("", {0, 0, 0, 0}), -3),
            "<size=-3><color=#00000000></color></size>");
}

struct HexCase {
  Color color;
  const char* hex;
  // GoogleTest finds this friend by argument lookup, so a failing case prints its hex text instead
  // of the raw bytes.
  friend void PrintTo(const HexCase& c, std::ostream* os) { *os << c.hex; }
};

class ToHexString : public ::testing::TestWithParam<HexCase> {};

TEST_P(ToHexString, WritesEightDigitsAndWrapsChannelsOutsideTheRange) {
  EXPECT_EQ(AdUtils::ToHexString(GetParam().color), GetParam().hex);
}

// C++ leaves the cast of NaN or an infinity to a whole number undefined; the last row below pins
// 00 for them.
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Colours, ToHexString,
    ::testing::Values(HexCase{{0, 1, 1, 1}, "00FFFFFF"}, HexCase{{1, 0, 1, 1}, "FF00FFFF"},
                      HexCase{{0.5f, 0.5f, 0.5f, 0.5f}, "7F7F7F7F"},  // 127.5 is cut to 127
                      HexCase{{1.5f, -0.2f, 2, -1}, "7ECDFE01"},     // 382, -51, 510, -255 wrap
                      HexCase{{0.1f, 0.2f, 0.3f, 0.4f}, "19334C66"},
                      HexCase{{nan, inf, -inf, 1}, "000000FF"}));

TEST(AdUtils, HexIsTheTableOfDigits) {
  std::string all;
  for (const std::string& d : AdUtils::Hex) all += d;
  EXPECT_EQ(all, "0123456789ABCDEF");
}

TEST(AdUtils, LogWritesItsValueAndGivesItBack) {
  engine::log::Capture log;
  engine::log::setConsole(false);
  EXPECT_EQ(AdUtils::Log(5), 5);
  EXPECT_EQ(AdUtils::Log(std::string("teks")), "teks");
  EXPECT_EQ(AdUtils::Log(true), true);
  EXPECT_EQ(AdUtils::Log(0.25f), 0.25f);
  EXPECT_EQ(log.messages(), (std::vector<std::string>{"5", "teks", "True", "0.25"}));
  for (const auto& e : log.entries()) EXPECT_EQ(e.level, engine::log::Level::Info);
}

// The whole list is compared at the end, so order, kind and arguments all count. EmptyReward turns
// both no list and an empty list into one empty string, while ShowOpenReward keeps the two apart.
// Notify sends text, time and colour, with an empty third string when no colour is given.
TEST(AdUtils, EachAdvertisementGoesToTheSdkAsItsRequest) {
  PublisherWorld w;
  AdUtils::ShowWhiteAd();
  AdUtils::ShowBlackAd();
  AdUtils::ShowBox();
  AdUtils::EmptyReward();
  AdUtils::EmptyReward(AdUtils::Arguments{});
  AdUtils::EmptyReward(AdUtils::Arguments{Value::of("a"), Value::of(2)});
  AdUtils::ShowOpenReward();
  AdUtils::ShowOpenReward(AdUtils::Arguments{});
  AdUtils::ShowOpenReward(AdUtils::Arguments{Value::of("b")});
  AdUtils::Notify("halo", 2);
  AdUtils::Notify("biru", {0, 0, 1, 1}, 1.5f);
  EXPECT_EQ(w.requests(), (std::vector<std::string>{
                              "Interstitial []",
                              "Interstitial2 []",
                              "Box []",
                              "RewardVideo [\"\"]",
                              "RewardVideo [\"\"]",
                              "RewardVideo [\"a\", \"2\"]",
                              "OpenReward (no list)",
                              "OpenReward []",
                              "OpenReward [\"b\"]",
                              "Toast [\"halo\", \"2\", \"\"]",
                              "Toast [\"biru\", \"1.5\", \"#0000FFFF\"]",
                          }));
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
TEST(AdUtils, TheObsoleteFormsDoWhatTheirCurrentFormsDo) {
  PublisherWorld w;
  AdUtils::ShowInterstitialAd();
  AdUtils::ShowInterstitialAd2();
  AdUtils::BaoXiang();
  AdUtils::BaoXiangReward();
  AdUtils::BaoXiangReward(AdUtils::Arguments{Value::of("c")});
  EXPECT_EQ(w.requests(), (std::vector<std::string>{"Interstitial []", "Interstitial2 []", "Box []",
                                                    "RewardVideo [\"\"]", "RewardVideo [\"c\"]"}));
}
#pragma GCC diagnostic pop

TEST(AdUtils, TheMemberModelCarriesTheObsoleteMarks) {
  const engine::reflect::Type& type = engine::reflect::typeOf<AdUtils>();
  for (const char* name : {"ShowInterstitialAd", "ShowInterstitialAd2", "BaoXiang", "BaoXiangReward"}) {
    auto found = type.staticLookup(name);
    // One entry is expected even for BaoXiangReward, which can be called with and without a list;
    // the assertion also guards found[0].
    ASSERT_EQ(found.size(), 1u) << name;
    EXPECT_NE(found[0]->mark<ObsoleteAttribute>(), nullptr) << name;
  }
  for (const char* name : {"ShowWhiteAd", "ShowBlackAd", "ShowBox", "EmptyReward", "ShowOpenReward"}) {
    auto found = type.staticLookup(name);
    ASSERT_EQ(found.size(), 1u) << name;
    EXPECT_EQ(found[0]->mark<ObsoleteAttribute>(), nullptr) << name;
  }
}

struct RewardWorld : PublisherWorld {
  Probe* probe = nullptr;
  RewardWorld() {
    load("kosong");
    engine::SceneObject& target = engine.activeScene()->createObject("Peti");
    probe = target.addComponent<Probe>();
  }
  // Plays the host: dispatches the same id that ShowReward's request carries.
  void grant() { engine::ads::sdk(engine).receiver().dispatch("8750056446329"); }
};

TEST(AdUtils, AGrantedRewardDeliversItsMessageWithItsArgument) {
  RewardWorld w;
  AdUtils::ShowReward("Peti", "Take", Value::of("koin"));
  EXPECT_EQ(w.requests(), (std::vector<std::string>{"RewardVideo [\"8750056446329\"]"}));
  EXPECT_TRUE(w.probe->heard.empty());
  w.grant();
  w.grant();  // the reward stays registered: a second grant delivers again
  EXPECT_EQ(w.probe->heard, (std::vector<std::string>{"Take koin", "Take koin"}));

  AdUtils::ShowReward("Peti", "Ping", Value());  // an operation without argument
  w.grant();
  EXPECT_EQ(w.probe->heard.back(), "Ping");
}

TEST(AdUtils, ARewardForNoActiveObjectOrNoOperationDeliversNothing) {
  RewardWorld w;
  AdUtils::ShowReward("Tidakada", "Take", Value::of("koin"));
  w.grant();
  EXPECT_TRUE(w.log.contains(
      "reward for \"Tidakada\".Take: no active scene object of that name; nothing is delivered"));
  w.probe->object().setActive(false);
  AdUtils::ShowReward("Peti", "Take", Value::of("koin"));
  w.grant();
  w.probe->object().setActive(true);
  // The object is active again for this grant. Had the Take reward of the step before still been
  // registered, the probe would hear it now, so the empty list shows that a new ShowReward
  // replaces the last.
  AdUtils::ShowReward("Peti", "Buka", Value::of("koin"));
  w.grant();
  EXPECT_TRUE(w.log.contains("reward for \"Peti\".Buka: no component of it ran that operation"));
  EXPECT_TRUE(w.probe->heard.empty());
}

TEST(AdUtils, AComponentGivenAsTheArgumentReadsAsMissingOnceDestroyed) {
  RewardWorld w;
  engine::SceneObject& other = w.engine.activeScene()->createObject("Lain");
  Probe* gone = other.addComponent<Probe>();
  // The registered argument is a reference, read when the reward is delivered: the same
  // registration gives the object's name first and "missing" once the component is gone.
  AdUtils::ShowReward("Peti", "TakeAny", Value::ref(gone));
  w.grant();
  other.destroy();
  w.frame();
  w.grant();
  ASSERT_EQ(w.probe->heard.size(), 2u);
  EXPECT_EQ(w.probe->heard[0].rfind("TakeAny Lain", 0), 0u) << w.probe->heard[0];
  EXPECT_EQ(w.probe->heard[1], "TakeAny missing");
}

}  // namespace
