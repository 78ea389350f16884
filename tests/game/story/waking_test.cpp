// The second waking (cumamimpi) and the zone that is both chair and bed (duduktidur).
#include <gtest/gtest.h>

#include "engine/visual/light.h"
#include "game/player/senterr.h"
#include "game/story/cumamimpi.h"
#include "game/story/duduktidur.h"
#include "tests/game/story/story_world.h"

namespace {

using engine::input::Key;
using storytest::StoryWorld;

std::string prompt(StoryWorld& w) {
  return w.active("HUD/Teks/Label") ? w.component<engine::ui::RichLabel>("HUD/Teks/Label").text()
                                    : std::string();
}

// Up from the dream: the free rig, the flashlight and the clock are there.
void getUp(StoryWorld& w) {
  w.finishDialog("DialogMimpi");
  w.frame();
  w.tap(Key::Space);
  w.frame();
  ASSERT_TRUE(w.active("Player"));
}

TEST(SecondWaking, TheDialogPlaysAtOnceAndSpaceGetsThePlayerUp) {
  StoryWorld w("mimpi");
  auto& dream = w.component<cumamimpi>("Mimpi");
  EXPECT_TRUE(w.component<dmanagerkeren>("DialogMimpi").dialoglgimulai);
  w.tap(Key::Space);
  EXPECT_FALSE(dream.bangunnn);
  EXPECT_TRUE(w.active("PlayerTidur")) << "no getting up during the dialog";

  w.finishDialog("DialogMimpi");
  EXPECT_TRUE(dream.bangunnn);
  EXPECT_GT(w.frameOf("liat jam!"), 0);
  w.frame();
  EXPECT_EQ(prompt(w), "bangun_space");

  w.tap(Key::Space);
  w.frame();
  EXPECT_FALSE(dream.bangunnn);
  EXPECT_EQ(prompt(w), "");
  EXPECT_FALSE(w.active("PlayerTidur"));
  EXPECT_TRUE(w.active("Player"));
  EXPECT_TRUE(w.active("Senter"));
  EXPECT_TRUE(w.active("Jam"));
}

TEST(ChairAndBed, OneZoneSitsAndLaysDownInOneFrameAndStandsUpInPlace) {
  StoryWorld w("mimpi");
  getUp(w);
  auto& zone = w.component<duduktidur>("KursiKasur");
  auto& light = w.component<senterr>("Senter");
  light.senterin = true;

  w.object("Player").transform().position({0, 1.08f, 3});
  w.frame();
  EXPECT_TRUE(zone.bisaduduk);
  EXPECT_TRUE(zone.inBedZone());
  const long long entered = w.frameOf("pencet space untuk duduk");
  EXPECT_GT(entered, 0);
  EXPECT_EQ(w.frameOf("pencet space untuk tiduran"), entered);
  w.frame();
  EXPECT_EQ(prompt(w), "duduk_space");

  // Down: both halves in the same frame; the flashlight goes off, component and all.
  w.tap(Key::Space);
  const long long down = w.now();
  EXPECT_EQ(w.frameOf("player duduk"), down);
  EXPECT_EQ(w.frameOf("player tiduran"), down);
  EXPECT_TRUE(zone.lgiduduk);
  EXPECT_TRUE(zone.lying());
  EXPECT_FALSE(w.active("Player"));
  EXPECT_TRUE(w.active("PlayerDuduk"));
  EXPECT_TRUE(w.active("PlayerTidur2"));
  EXPECT_FALSE(light.senterin);
  EXPECT_FALSE(light.enabled());
  w.frame();
  EXPECT_EQ(prompt(w), "");

  // Hiding the free rig is no leaving: the zone still holds the player.
  w.frame(30);
  EXPECT_TRUE(zone.bisaduduk);
  EXPECT_TRUE(zone.inBedZone());

  // Up again in the same place: the flashlight component is back, its light still off.
  w.tap(Key::Space);
  const long long up = w.now();
  EXPECT_EQ(w.frameOf("player ga duduk"), up);
  EXPECT_EQ(w.frameOf("player ga tidur"), up);
  EXPECT_TRUE(w.active("Player"));
  EXPECT_FALSE(w.active("PlayerDuduk"));
  EXPECT_FALSE(w.active("PlayerTidur2"));
  EXPECT_TRUE(light.enabled());
  w.frame(2);
  EXPECT_FALSE(light.senterin);
  EXPECT_FALSE(w.component<engine::Light>("Senter").enabled());

  // Out of the zone "Space" does nothing.
  w.object("Player").transform().position({0, 1.08f, -3});
  w.frame();
  EXPECT_FALSE(zone.bisaduduk);
  EXPECT_FALSE(zone.inBedZone());
  w.tap(Key::Space);
  w.frame();
  EXPECT_TRUE(w.active("Player"));
  EXPECT_FALSE(zone.lgiduduk);
  EXPECT_EQ(w.lines(engine::log::Level::Error), std::vector<std::string>{});
}

}  // namespace
