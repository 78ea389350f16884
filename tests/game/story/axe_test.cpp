// The axe, the wood and the light switch (sikapak, pagermanage, saklar) on the fixture scene
// "gudang".
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/visual/light.h"
#include "game/player/playermove.h"
#include "game/story/pagermanage.h"
#include "game/story/saklar.h"
#include "tests/game/story/story_world.h"

namespace {

using engine::input::MouseButton;
using storytest::StoryWorld;

engine::anim::StateInfo swing(StoryWorld& w) {
  return w.component<engine::anim::Animator>("Player/Camera/Kapak").GetCurrentState();
}
long long plays(StoryWorld& w, const std::string& path) {
  return w.component<engine::audio::AudioSource>(path).playCount();
}

TEST(Axe, TakenItShowsInTheHandTheFrameAfterTheClickAndSwingsOnEveryPress) {
  StoryWorld w("gudang");
  auto& axe = w.component<pagermanage>("Pager");
  w.aim("Kapak");
  w.devices.mouseDown(MouseButton::Left);
  w.frame();
  w.devices.mouseUp(MouseButton::Left);
  w.frame();  // the release takes the axe
  EXPECT_EQ(w.frameOf("kapak berhasil diambil!"), w.now());
  EXPECT_EQ(axe.kapak, 1);
  EXPECT_FALSE(w.active("Kapak"));
  EXPECT_EQ(plays(w, "SuaraAmbil"), 1);
  EXPECT_FALSE(w.active("Player/Camera/Kapak")) << "not in the same frame";
  EXPECT_FALSE(axe.bisabukapager);
  w.frame();
  EXPECT_TRUE(w.active("Player/Camera/Kapak"));
  EXPECT_TRUE(axe.bisabukapager);

  // Every press swings, aimed at nothing in particular; a swing in progress starts over.
  w.aim("Lantai");
  for (int press = 0; press < 3; ++press) {
    w.devices.mouseDown(MouseButton::Left);
    w.frame();
    EXPECT_EQ(swing(w).name, "pantek") << press;
    EXPECT_LT(swing(w).normalizedTime, 0.1) << press;
    w.devices.mouseUp(MouseButton::Left);
    w.frame(4);
  }
  w.frame(StoryWorld::framesFor(1));
  EXPECT_EQ(swing(w).name, "diam");

  // Retired, the hand axe neither swings nor updates.
  axe.udhsemua = true;
  w.object("Player/Camera/Kapak").setActive(false);
  w.click();
  w.frame();
  EXPECT_FALSE(w.active("Player/Camera/Kapak"));
}

TEST(Axe, WoodNeedsTheAxeInHandAndAnObjectThatIsBothTakesTwoClicks) {
  StoryWorld w("gudang");
  auto& body = w.component<playermove>("Player");
  // Without the axe the wood plays its dialog and locks the player until the dialog's end.
  w.aim("Kayu");
  w.click();
  EXPECT_GT(w.frameOf("butuh kapak untuk memotong kayu"), 0);
  EXPECT_TRUE(body.gabisagerak);
  EXPECT_TRUE(w.component<dmanagerkeren>("DialogKayu").dialoglgimulai);
  EXPECT_TRUE(w.active("Kayu"));
  w.aim("Lantai");
  w.finishDialog("DialogKayu");
  EXPECT_FALSE(body.gabisagerak);

  // Both axe and wood: the first click takes the axe and, the hand being empty until the next
  // frame, plays the dialog; the second click cuts it.
  w.aim("KapakKayu");
  w.click();
  EXPECT_GT(w.frameOf("kapak berhasil diambil!"), 0);
  EXPECT_EQ(w.log.count("butuh kapak untuk memotong kayu"), 2);
  EXPECT_TRUE(w.active("KapakKayu"));
  EXPECT_FALSE(w.active("KapakKayu/Rupa"));
  w.aim("Lantai");
  // The press that continues the dialog swings the axe now in hand.
  w.frameUntil([&] {
    auto& d = w.component<dmanagerkeren>("DialogKayu");
    return d.skipui && d.skipui->activeSelf();
  });
  w.devices.mouseDown(MouseButton::Left);
  w.frame();
  EXPECT_EQ(swing(w).name, "pantek");
  w.devices.mouseUp(MouseButton::Left);
  w.frame();
  EXPECT_FALSE(w.component<dmanagerkeren>("DialogKayu").dialoglgimulai);

  w.aim("KapakKayu");
  w.click();
  EXPECT_FALSE(w.active("KapakKayu"));
  EXPECT_EQ(plays(w, "SuaraKayu"), 1);
  // Plain wood is cut with one click now.
  w.aim("Kayu");
  w.click();
  EXPECT_FALSE(w.active("Kayu"));
  EXPECT_EQ(plays(w, "SuaraKayu"), 2);
  EXPECT_EQ(w.log.count("butuh kapak untuk memotong kayu"), 2);
}

TEST(Switch, TheLampFollowsTheSwitchEveryFrame) {
  StoryWorld w("gudang");
  auto& light = w.component<saklar>("Saklar");
  auto& lamp = w.component<engine::Light>("Lampu");
  w.aim("Saklar");
  w.click();
  EXPECT_TRUE(light.lampuidup);
  EXPECT_EQ(plays(w, "SuaraSaklar"), 1);
  w.frame();
  EXPECT_TRUE(lamp.enabled());
  // Switched off by other means, it comes back on while the switch is on.
  lamp.enabled(false);
  w.frame();
  EXPECT_TRUE(lamp.enabled());

  // Two quick clicks: the lamp as it was, and two clicks heard.
  w.click();
  w.click();
  w.frame();
  EXPECT_TRUE(light.lampuidup);
  EXPECT_TRUE(lamp.enabled());
  EXPECT_EQ(plays(w, "SuaraSaklar"), 3);
  w.click();
  w.frame();
  EXPECT_FALSE(lamp.enabled());
}

}  // namespace
