// The endings (liatjampirun, pintujamsker) on the fixture scenes "jam" (the clock, the switch
// and the ending cut-scene back to "menu") and "pintu" (the door and the knock-out into
// "labirin"). The meal's cut-scene is in hunt_test.cpp, on the scene it belongs to.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/anim/timeline.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/ui/canvas_group.h"
#include "game/flow/transisi.h"
#include "game/player/liat.h"
#include "game/player/playermove.h"
#include "tests/game/story/story_world.h"

namespace {

using engine::input::Key;
using storytest::StoryWorld;

bool playing(StoryWorld& w) { return w.component<engine::anim::Timeline>("Katsin").playing(); }
float darkness(StoryWorld& w) { return w.component<engine::ui::CanvasGroup>("HUD/Fade").alpha(); }

TEST(Clock, InTheDarkItOnlyAsksForTheLightEveryTime) {
  StoryWorld w("jam");
  for (int click = 1; click <= 2; ++click) {
    w.aim("Jam");
    w.click();
    EXPECT_EQ(w.log.count("nyalain lampu dulu!"), click);
    EXPECT_TRUE(w.component<dmanagerkeren>("DialogLampu").dialoglgimulai);
    EXPECT_TRUE(w.component<engine::physics::Collider>("Jam").enabled());
    w.aim("Lantai");
    w.finishDialog("DialogLampu");
  }
  w.frame(10);
  EXPECT_FALSE(w.component<dmanagerkeren>("DialogJam").dialoglgimulai);
  EXPECT_FALSE(playing(w));
  EXPECT_EQ(w.frameOf("katsin ending dimulai.."), -1);
}

TEST(Clock, WithTheLightOnTheEndingPlaysAndSpaceLeadsToTheMenuElevenSecondsLater) {
  StoryWorld w("jam");
  w.aim("Saklar");
  w.click();
  w.aim("Jam");
  w.click();
  EXPECT_FALSE(w.component<engine::physics::Collider>("Jam").enabled());
  EXPECT_FALSE(w.active("Senter"));
  EXPECT_FALSE(w.active("MarkerJam"));
  EXPECT_TRUE(w.component<dmanagerkeren>("DialogJam").dialoglgimulai);
  EXPECT_EQ(w.log.count("nyalain lampu dulu!"), 0);

  w.aim("Lantai");
  w.finishDialog("DialogJam");
  const long long started = w.frameOf("katsin ending dimulai..");
  ASSERT_GT(started, 0);
  EXPECT_TRUE(playing(w));
  EXPECT_FALSE(w.active("Player"));
  EXPECT_FALSE(w.active("HUD/Kursor"));
  EXPECT_FALSE(w.active("DialogJam"));
  EXPECT_FALSE(w.active("DialogLampu"));

  // "Space" before the cut-scene asks for it does nothing.
  w.frame(StoryWorld::framesFor(3));
  EXPECT_FALSE(w.active("Hp1")) << "the phone swapped at 2 seconds";
  EXPECT_TRUE(w.active("Hp2"));
  w.tap(Key::Space);
  w.frame();
  EXPECT_FALSE(w.component<transisi>("HUD/Fade").fadein);

  w.frameUntil([&] { return w.active("HUD/Teks/Label"); });
  EXPECT_EQ(w.component<engine::ui::RichLabel>("HUD/Teks/Label").text(), "kembali_space");
  w.frame(StoryWorld::framesFor(1));
  w.tap(Key::Space);
  const long long left = w.now();
  EXPECT_TRUE(w.component<transisi>("HUD/Fade").fadein);
  EXPECT_FALSE(w.active("Video"));
  w.frame();
  EXPECT_FALSE(w.active("HUD/Teks/Label"));
  w.frameUntil([&] { return w.scene() != "jam"; }, 2000);
  EXPECT_EQ(w.scene(), "menu");
  // Eleven seconds of waiting from the press; the load completes early in the next frame.
  EXPECT_EQ(w.now() - left, 11 * StoryWorld::fps + 1);
  EXPECT_EQ(w.lines(engine::log::Level::Error), std::vector<std::string>{});
}

TEST(Door, TheKnockOutTakesTwentyOnePointFourSecondsToLabirin) {
  StoryWorld w("pintu");
  auto& turner = w.component<liat>("LiatPintu");
  w.aim("Pintu");
  w.click();
  const long long clicked = w.now();
  EXPECT_FALSE(w.component<engine::physics::Collider>("Pintu").enabled());
  EXPECT_TRUE(w.active("SuaraPintu"));
  EXPECT_TRUE(w.component<playermove>("Player").gabisagerak);
  EXPECT_TRUE(turner.playerliat);
  w.frame();
  EXPECT_EQ(w.component<engine::anim::Animator>("Pintu").GetCurrentState().name, "pntubuka");
  w.click();  // nothing to click any more: the collider is off
  auto& blow = w.component<engine::audio::AudioSource>("SuaraPukul");

  w.frameUntil([&] { return w.active("KameraZoom"); });
  EXPECT_EQ(w.now() - clicked, 10 * StoryWorld::fps);
  EXPECT_FALSE(turner.enabled());
  EXPECT_FALSE(w.active("Player"));
  w.frameUntil([&] {
    return w.component<engine::anim::Animator>("Trok").GetCurrentState().name == "mukul1";
  });
  EXPECT_EQ(w.now() - clicked,
            16 * StoryWorld::fps);  // played in the sequence, seen after the step
  EXPECT_LT(darkness(w), 1);
  w.frameUntil([&] { return blow.playCount() > 0; });
  EXPECT_EQ(blow.playCount(), 1);
  // 0.4 seconds is 25.6 frames: the wait ends on the 26th.
  EXPECT_EQ(w.now() - clicked, 16 * StoryWorld::fps + 26);
  EXPECT_EQ(darkness(w), 1) << "black at once, no fade";
  EXPECT_FALSE(w.active("SuaraPintu"));
  w.frame(StoryWorld::framesFor(4));
  EXPECT_EQ(darkness(w), 1) << "and it stays black";
  EXPECT_EQ(blow.playCount(), 1) << "the second click started no second knock-out";
  w.frameUntil([&] { return w.scene() != "pintu"; }, 1000);
  EXPECT_EQ(w.scene(), "labirin");
  EXPECT_EQ(w.now() - clicked, 16 * StoryWorld::fps + 26 + 5 * StoryWorld::fps + 1);
}

}  // namespace
