/*
 * Checks a reminder that shows a panel and asks for an interstitial after a first delay and then
 * at a fixed repeat, both in game time. The timing tests run frames of a fixed step and find each
 * showing by the frame number of its "ShowEye" log line. Others call ShowEye and HideEye directly,
 * or reach HideEye by a click.
 */
#include "publisher/EyeManager.h"

#include <gtest/gtest.h>

#include "engine/ui/event_system.h"
#include "publisher_world.h"

namespace {

using AdGeneric::AdEye::EyeManager;
using publishertest::PublisherWorld;

struct EyeWorld : PublisherWorld {
  long long firstFrame = 0;  // the frame of the reminder's first frame
  EyeWorld() {
    load("publisher");  // first frames run in the frame of the load
    firstFrame = engine.time().frame;
  }
  EyeManager& eye() { return component<EyeManager>("AutoAdSettings/EyeRest"); }
  engine::SceneObject& panel() { return object("AutoAdSettings/EyeRest/Panel"); }
  int interstitials() {
    int n = 0;
    for (const auto& r : sdk().requests()) n += r.kind == engine::ads::AdKind::Interstitial;
    return n;
  }
  // Game seconds from the reminder's first frame to the frames of the log lines "ShowEye".
  std::vector<double> showings() const {
    // At 64 frames a second, a showing 11520 frames after the first frame gives 180 seconds. The
    // step of 1/64 is exact in binary, so the doubles can be compared without a tolerance.
    std::vector<double> out;
    for (long long f : framesOf("ShowEye")) out.push_back(static_cast<double>(f - firstFrame) * step);
    return out;
  }
};

TEST(EyeManager, ShowsThePanelAfter180SecondsOfGameTimeThenEvery120) {
  EyeWorld w;
  EXPECT_FALSE(w.panel().activeSelf());
  EXPECT_EQ(EyeManager::Instance(), &w.eye());
  w.seconds(179.5);
  EXPECT_TRUE(w.showings().empty());
  EXPECT_FALSE(w.panel().activeSelf());
  w.seconds(420.5 - 179.5);
  EXPECT_EQ(w.showings(), (std::vector<double>{180, 300, 420}));
  EXPECT_EQ(w.framesOf("RepeatEye"), w.framesOf("ShowEye"));
  EXPECT_TRUE(w.panel().activeSelf());
  // Still open from the first showing: it stays open and each showing asks once more.
  EXPECT_EQ(w.interstitials(), 3);
}

TEST(EyeManager, WaitsWhileTheGameIsPaused) {
  EyeWorld w;
  w.seconds(100);
  // Frames go on at scale 0 while game time stands still, so the 500 seconds add to the frame
  // numbers but not to the 180 seconds.
  w.engine.timeScale(0);
  w.seconds(500);
  EXPECT_TRUE(w.showings().empty());
  w.engine.timeScale(1);
  w.seconds(80.5);
  ASSERT_EQ(w.framesOf("ShowEye").size(), 1u);
  // 100 s, the pause, then 80 s more: 180 s of game time.
  EXPECT_EQ(w.framesOf("ShowEye")[0] - w.firstFrame, (100 + 500 + 80) * 64);
}

TEST(EyeManager, HideEyeHidesThePanelAndOnAHiddenOneOnlyLogs) {
  EyeWorld w;
  w.eye().ShowEye();
  EXPECT_TRUE(w.panel().activeSelf());
  EXPECT_EQ(w.interstitials(), 1);
  w.eye().HideEye();
  EXPECT_FALSE(w.panel().activeSelf());
  w.eye().HideEye();
  EXPECT_FALSE(w.panel().activeSelf());
  EXPECT_EQ(w.log.count("HideEye"), 2);
  EXPECT_EQ(w.interstitials(), 1);
}

TEST(EyeManager, ThePanelsCloseControlCallsHideEye) {
  PublisherWorld w;
  w.load("kosong");
  // The click needs an event system to reach the control, and this scene gets one by hand.
  w.engine.activeScene()->createObject("EventSystem").addComponent<engine::ui::EventSystem>();
  ASSERT_NE(w.engine.instantiate("AutoAdSettings"), nullptr) << w.log.messages().back();
  w.frame();
  EyeManager& eye = w.component<EyeManager>("AutoAdSettings/EyeRest");
  eye.ShowEye();
  w.frame();
  // "Tutup" sits at the bottom of the centred panel of a 1920 x 1080 screen.
  w.click({960, 540 - 190 + 36 + 36});
  EXPECT_FALSE(w.object("AutoAdSettings/EyeRest/Panel").activeSelf());
  EXPECT_TRUE(w.log.contains("HideEye"));
}

TEST(EyeManager, ARepeatOfNoTimeShowsOnceWithAnError) {
  PublisherWorld w;
  w.load("kosong");
  engine::SceneObject& o = w.engine.activeScene()->createObject("Mata");
  auto* eye = o.addComponent<EyeManager>();
  eye->firstTime = 1;
  // The first showing still comes after 1 second; the five seconds run below leave room for
  // repeats that must not come.
  eye->repeatTime = 0;
  eye->eyePanel = &w.engine.activeScene()->createObject("Panel");
  w.seconds(5);
  EXPECT_EQ(w.log.count("ShowEye"), 1);
  EXPECT_TRUE(w.log.contains(
      "Mata (EyeManager): repeatTime must be more than 0 seconds, not 0.000000; the reminder shows once"));
}

TEST(EyeManager, TheLatestMadeIsTheInstanceAndBothRemind) {
  PublisherWorld w;
  w.load("kosong");
  auto make = [&](const char* name) {
    auto* eye = w.engine.activeScene()->createObject(name).addComponent<EyeManager>();
    eye->firstTime = 2;
    eye->eyePanel = &w.engine.activeScene()->createObject(std::string(name) + "Panel");
    return eye;
  };
  EyeManager* first = make("Satu");
  EyeManager* second = make("Dua");
  // Unlike AutoAdSettings, where the first stays in charge, the latest takes the instance. The
  // earlier one is still kept and its timer runs on: two log lines after 2.5 seconds, one from
  // each.
  EXPECT_EQ(EyeManager::Instance(), second);
  EXPECT_EQ(&first->object().scene(), &w.engine.keptScene());
  w.seconds(2.5);
  EXPECT_EQ(w.log.count("ShowEye"), 2);
}

}  // namespace
