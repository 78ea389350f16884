#include "engine/ads/stand_in_sdk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads_world.h"
#include "engine/ads/stand_in_view.h"
#include "engine/core/scene.h"
#include "engine/platform/state_dump.h"

namespace engine::ads {
namespace {

using adstest::AdsWorld;
using reflect::Value;

// The middle of the card: it hangs from the top centre of a 1920 x 1080 screen.
constexpr glm::vec2 cardMiddle{960, 1080 - 36 - 95};

// Puts the frame in front of each request's description, so that one list comparison checks order,
// arguments and timing together.
std::vector<std::string> described(const StandInSdk& sdk) {
  std::vector<std::string> out;
  for (const AdRequest& r : sdk.requests()) out.push_back(std::to_string(r.frame) + " " + r.describe());
  return out;
}

// Arguments are recorded as text, so 3 becomes "3". A missing list and an empty one stay distinct,
// a toast without a colour records an empty third argument, and an alpha of 0.5 is written as 80
// in hexadecimal, 128 of 255. A platform value without a name is recorded as its number, and
// Reinitialise repeats the platform set last.
TEST(StandInSdk, RecordsEveryRequestWithItsArgumentsAndFrame) {
  AdsWorld w;
  StandInSdk& sdk = w.sdk();
  const int frame = static_cast<int>(w.engine.time().frame);
  sdk.showInterstitial({});
  sdk.showInterstitial2({});
  sdk.showBox({Value::of(3), Value::of(true)});
  sdk.showOpenReward(std::nullopt);
  sdk.showOpenReward(AdArguments{});
  sdk.showRewardVideo({Value::of("8750056446329")});
  sdk.toast("halo", 2.5, std::nullopt);
  sdk.toast("merah", 1, Color{1, 0, 0, 0.5f});
  sdk.platform(SalesPlatform::Oppo);
  sdk.platform(static_cast<SalesPlatform>(5));
  sdk.reinitialise();
  // One step moves the engine's counter on, so the Box request after it must carry frame + 1.
  w.frame();
  sdk.showBox({});

  const std::string f = std::to_string(frame);
  EXPECT_EQ(described(sdk), (std::vector<std::string>{
                                f + " Interstitial []",
                                f + " Interstitial2 []",
                                f + " Box [\"3\", \"true\"]",
                                f + " OpenReward (no list)",
                                f + " OpenReward []",
                                f + " RewardVideo [\"8750056446329\"]",
                                f + " Toast [\"halo\", \"2.5\", \"\"]",
                                f + " Toast [\"merah\", \"1\", \"#FF000080\"]",
                                f + " Platform [\"Oppo\"]",
                                f + " Platform [\"5\"]",
                                f + " Reinitialise [\"5\"]",
                                std::to_string(frame + 1) + " Box []",
                            }));
  EXPECT_EQ(sdk.platform(), static_cast<SalesPlatform>(5));
  EXPECT_TRUE(w.log.contains("ads: OpenReward (no list)"));
}

// Cards are shown in the order of their requests, so Interstitial2 is up while Interstitial waits.
// Both use the same scene object, which is why the pointer found for the first card can still be
// checked after the second has closed.
TEST(StandInSdk, CardsComeUpOneAtATimeAndAnInterstitialClosesItselfAfterItsSeconds) {
  AdsWorld w;
  StandInSdk& sdk = w.sdk();
  sdk.showInterstitial2({});
  sdk.showInterstitial({});
  w.frame();
  ASSERT_NE(sdk.card(), nullptr);
  EXPECT_EQ(sdk.card()->kind, AdKind::Interstitial2);
  EXPECT_EQ(sdk.waitingCards(), 1u);
  SceneObject* card = w.engine.keptScene().find("AdSdk/Card");
  ASSERT_NE(card, nullptr);
  EXPECT_TRUE(card->activeSelf());

  // The card came up in the frame before, so this stops one step short of its end: 3 s is 192
  // steps, and 191 are run here.
  w.seconds(StandInSdk::interstitialSeconds - AdsWorld::step);
  EXPECT_EQ(sdk.card()->kind, AdKind::Interstitial2);
  w.frame();  // three seconds after it came up: the next one takes its place
  ASSERT_NE(sdk.card(), nullptr);
  EXPECT_EQ(sdk.card()->kind, AdKind::Interstitial);
  EXPECT_EQ(sdk.waitingCards(), 0u);
  w.seconds(StandInSdk::interstitialSeconds);
  EXPECT_EQ(sdk.card(), nullptr);
  EXPECT_FALSE(card->activeSelf());
  EXPECT_EQ(w.log.count("ads: Interstitial2 card closed"), 1);
  EXPECT_EQ(w.log.count("ads: Interstitial card closed"), 1);
}

// With the time scale at 0 the game's clock stands still, yet the card closes on time, so its
// seconds run on unscaled time.
TEST(StandInSdk, PausedGameTimeDoesNotHoldACard) {
  AdsWorld w;
  w.engine.timeScale(0);
  w.sdk().showInterstitial({});
  w.frame();
  w.seconds(StandInSdk::interstitialSeconds);
  EXPECT_EQ(w.sdk().card(), nullptr);
}

// No frame runs here, so no card leaves the queue to be shown: of ten requests eight wait and two
// are turned away, each with its own message, while the record keeps all ten.
TEST(StandInSdk, TooManyWaitingCardsAreRecordedButNotShown) {
  AdsWorld w;
  StandInSdk& sdk = w.sdk();
  for (std::size_t i = 0; i < StandInSdk::maxWaitingCards + 2; ++i) sdk.showInterstitial({});
  EXPECT_EQ(sdk.waitingCards(), StandInSdk::maxWaitingCards);
  EXPECT_EQ(sdk.requests().size(), StandInSdk::maxWaitingCards + 2);
  EXPECT_EQ(w.log.count("ads: 8 cards are waiting already; this Interstitial is not shown"), 2);
}

TEST(StandInSdk, AVideoWatchedToItsEndDeliversItsIdOnce) {
  AdsWorld w;
  StandInSdk& sdk = w.sdk();
  std::vector<std::string> grants;
  sdk.receiver().add("8750056446329", [&](const std::string& text) { grants.push_back(text); });
  sdk.showRewardVideo({Value::of("8750056446329")});
  w.frame();
  // One step before the end nothing may be granted yet; the next frame both delivers the id and
  // takes the card down.
  w.seconds(StandInSdk::videoSeconds - AdsWorld::step);
  EXPECT_TRUE(grants.empty());
  w.frame();
  EXPECT_EQ(grants, (std::vector<std::string>{"8750056446329"}));
  EXPECT_EQ(sdk.card(), nullptr);
  // Runs another full video length to show that the finished video does not deliver a second time.
  w.seconds(StandInSdk::videoSeconds);
  EXPECT_EQ(grants.size(), 1u);
}

// The empty id is still sent at the end of the video, but it matches no handler, so the result is
// a warning and the handler for "x" is not run.
TEST(StandInSdk, AVideoWithAnEmptyIdGrantsNothing) {
  AdsWorld w;
  int grants = 0;
  w.sdk().receiver().add("x", [&](const std::string&) { ++grants; });
  w.sdk().showRewardVideo({Value::of("")});
  w.frame();
  w.seconds(StandInSdk::videoSeconds);
  EXPECT_EQ(grants, 0);
  EXPECT_TRUE(w.log.contains("native message \"\" has no handler"));
}

struct EarlyClose {
  const char* how;
  // A plain function pointer, so the lambdas given for it cannot capture anything and get the
  // world as their argument.
  void (*close)(AdsWorld&);
  friend void PrintTo(const EarlyClose& c, std::ostream* os) { *os << c.how; }
};

class VideoClosedEarly : public ::testing::TestWithParam<EarlyClose> {};

// Every way of closing must take the card down at once, log the lost reward once and grant
// nothing, even after the time at which the video would have ended.
TEST_P(VideoClosedEarly, GrantsNothing) {
  AdsWorld w;
  StandInSdk& sdk = w.sdk();
  int grants = 0;
  sdk.receiver().add("r", [&](const std::string&) { ++grants; });
  sdk.showRewardVideo({Value::of("r")});
  w.frame();
  w.seconds(1);
  GetParam().close(w);
  EXPECT_EQ(sdk.card(), nullptr);
  w.seconds(StandInSdk::videoSeconds);
  EXPECT_EQ(grants, 0);
  EXPECT_EQ(w.log.count("ads: rewarded video closed before its end: no reward"), 1);
}

// The last lambda turns each case's text into part of the test's name, so these texts must be
// unique and hold just letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Ways, VideoClosedEarly,
    ::testing::Values(
        EarlyClose{"ClickOnTheCard", [](AdsWorld& w) { w.click(cardMiddle); }},
        EarlyClose{"CloseMessage",
                   [](AdsWorld& w) { w.engine.findObject("AdSdk")->sendMessage("Close"); }},
        EarlyClose{"CloseCall", [](AdsWorld& w) { w.sdk().closeCard(); }}),
    [](const ::testing::TestParamInfo<EarlyClose>& info) { return std::string(info.param.how); });

TEST(StandInSdk, AClickBesideTheCardLeavesItUp) {
  AdsWorld w;
  w.sdk().showInterstitial({});
  w.frame();
  // The click lasts two frames, far less than the card's three seconds, so a card that is gone
  // afterwards was closed by the click and not by its own clock.
  w.click({200, 200});
  EXPECT_NE(w.sdk().card(), nullptr);
}

// A toast without a colour gets the default background. The second is up as soon as the first
// one's 64 steps are over, with no empty frame between them, and the object is switched off after
// the last.
TEST(StandInSdk, ToastsShowOneAfterAnotherForTheirSecondsOnTheirBackground) {
  AdsWorld w;
  StandInSdk& sdk = w.sdk();
  sdk.toast("pertama", 1, std::nullopt);
  sdk.toast("kedua", 0.5, Color{0, 0, 1, 1});
  w.frame();
  ASSERT_NE(sdk.toastShown(), nullptr);
  EXPECT_EQ(sdk.toastShown()->text, "pertama");
  EXPECT_EQ(sdk.toastShown()->background, StandInSdk::defaultToastBackground());
  w.seconds(1);
  ASSERT_NE(sdk.toastShown(), nullptr);
  EXPECT_EQ(sdk.toastShown()->text, "kedua");
  EXPECT_EQ(sdk.toastShown()->background, (Color{0, 0, 1, 1}));
  SceneObject* toast = w.engine.keptScene().find("AdSdk/Toast");
  ASSERT_NE(toast, nullptr);
  EXPECT_TRUE(toast->activeSelf());
  w.seconds(0.5);
  EXPECT_EQ(sdk.toastShown(), nullptr);
  EXPECT_FALSE(toast->activeSelf());
}

TEST(StandInSdk, AStateDumpShowsTheRecordTheHandlersAndTheCard) {
  AdsWorld w;
  w.sdk().receiver().add("8750056446329", [](const std::string&) {});
  w.sdk().showRewardVideo({Value::of("8750056446329")});
  w.sdk().platform(SalesPlatform::Vivo);
  w.frame();
  const data::Json dump = platform::dumpState(w.engine, 0);
  const data::Json* view = nullptr;
  // Index 1 is where the dump lists the scene that holds AdSdk here. The pointer kept from the
  // loop points into dump, which has to stay alive and unchanged while it is used.
  for (const auto& o : dump["scenes"][1]["objects"])
    if (o["path"] == "AdSdk")
      for (const auto& c : o["components"])
        if (c["type"] == "AdSdkStandIn") view = &c;
  ASSERT_NE(view, nullptr) << dump.dump(2);
  const data::Json& p = (*view)["properties"];
  EXPECT_EQ(p["requests"][0]["kind"], "RewardVideo");
  EXPECT_EQ(p["requests"][0]["arguments"], data::Json::array({"8750056446329"}));
  EXPECT_EQ(p["requests"][0]["hasList"], true);
  EXPECT_EQ(p["requests"][1]["kind"], "Platform");
  EXPECT_EQ(p["handlers"], data::Json::array({"8750056446329"}));
  EXPECT_EQ(p["platform"], "Vivo");
  // A search backwards from position 0 can match just at the start, so this tests the prefix and
  // leaves the rest of the text open.
  EXPECT_EQ(p["card"].get<std::string>().rfind("RewardVideo, ", 0), 0u) << p["card"];
}

// The first attach takes ownership, and the raw pointer is kept to compare identities. A second
// attach returns false and leaves the first SDK in place, both for sdk() and for installed().
TEST(AdSdk, AnEngineKeepsTheSdkItWasGivenFirst) {
  adstest::EmptyScenes source;
  Engine engine;
  StandInSdk* first = new StandInSdk(engine);
  EXPECT_TRUE(attach(engine, std::unique_ptr<AdSdk>(first)));
  EXPECT_FALSE(attach(engine, std::make_unique<StandInSdk>(engine)));
  EXPECT_EQ(&sdk(engine), first);
  EXPECT_EQ(installed(engine), first);
}

}  // namespace
}  // namespace engine::ads
