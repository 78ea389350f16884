// The first waking (alarmbunyi, matiinalarm): from closed eyes to the ringing phone, the alarm
// switched off, back to sleep, the banging, and the player standing up free.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/ui/canvas_group.h"
#include "engine/visual/light.h"
#include "engine/visual/mesh_renderer.h"
#include "game/flow/transisi.h"
#include "game/player/playermove.h"
#include "game/story/alarmbunyi.h"
#include "game/story/matiinalarm.h"
#include "tests/game/story/story_world.h"

namespace {

using engine::input::Key;
using storytest::StoryWorld;

float darkness(StoryWorld& w) { return w.component<engine::ui::CanvasGroup>("HUD/Fade").alpha(); }
bool fPerformed() { return InputInject::InputCtrl()->Player().F().WasPerformedThisFrame(); }

TEST(WakeUp, FromClosedEyesToThePlayerStandingUp) {
  StoryWorld w("bangun");
  auto& fade = w.component<transisi>("HUD/Fade");
  ASSERT_TRUE(fade.manualfaadeout);
  ASSERT_EQ(darkness(w), 1);

  // Eyes: "F" held for 13 seconds opens them; the alarm is scheduled in the frame they are open.
  w.devices.keyDown(Key::F);
  const long long down = w.now() + 1;
  long long heldPerformed = -1;
  w.frameUntil([&] {
    if (heldPerformed < 0 && fPerformed()) heldPerformed = w.now();
    return !fade.manualfaadeout;
  });
  const long long open = w.now();  // the 832nd frame with "F" held
  EXPECT_EQ(open - down + 1, 13 * StoryWorld::fps);
  w.devices.keyUp(Key::F);
  w.frame();
  // The alarm comes before the fade in the frame order: it sees the open eyes a frame later.
  const long long scheduled = open + 1;
  EXPECT_EQ(w.frameOf("alarm bentar lagi bunyi.."), scheduled);
  ASSERT_GT(heldPerformed, 0);
  const long long holdFrames = heldPerformed - down;  // "F" is performed this long after going down

  // Eight seconds later the phone rings and its dialog starts.
  w.frameUntil([&] { return w.frameOf("alarm bunyi..") > 0; });
  const long long rings = w.frameOf("alarm bunyi..");
  EXPECT_EQ(rings - scheduled, 8 * StoryWorld::fps);
  EXPECT_FALSE(w.active("Meja/HpMati"));
  EXPECT_TRUE(w.active("Meja/HpAlarm"));
  EXPECT_TRUE(w.component<dmanagerkeren>("DialogAlarm").dialoglgimulai);
  EXPECT_FALSE(w.active("Meja/TrigerHp"));

  // At its end the phone is offered with its marker.
  w.aim("Lantai", "PlayerTidur");
  w.finishDialog("DialogAlarm");
  EXPECT_GT(w.frameOf("ambil hp dan matikan alarm"), rings);
  EXPECT_TRUE(w.active("Meja/TrigerHp"));
  EXPECT_TRUE(w.active("Meja/Marker"));

  // "Space" before the phone is in hand does nothing.
  auto& phone = w.component<matiinalarm>("Meja/TrigerHp");
  engine::SceneObject& ringing = w.object("Meja/HpAlarm");
  auto& alarm = *ringing.getComponent<engine::audio::AudioSource>();
  w.tap(Key::Space);
  w.frame();
  EXPECT_FALSE(phone.meganghp);
  EXPECT_TRUE(alarm.enabled());

  // Clicked, the phone goes to the hand and the prompt asks for "Space".
  w.aim("Meja/TrigerHp", "PlayerTidur");
  w.click();
  EXPECT_TRUE(phone.meganghp);
  EXPECT_FALSE(w.active("Meja/Marker"));
  w.frame();
  engine::Transform& hand = w.object("PlayerTidur/Camera/Tangan").transform();
  EXPECT_EQ(ringing.transform().parent(), &hand);
  EXPECT_NEAR(glm::length(ringing.transform().position() - hand.position()), 0, 1e-4f);
  EXPECT_TRUE(w.active("HUD/Teks/Label"));
  EXPECT_EQ(w.component<engine::ui::RichLabel>("HUD/Teks/Label").text(), "space_matiinalarm");

  // The first "Space" silences it: sound, screen and light off, the prompt gone.
  w.tap(Key::Space);
  const long long silenced = w.now();
  w.frame();
  EXPECT_FALSE(phone.meganghp);
  EXPECT_FALSE(alarm.enabled());
  EXPECT_FALSE(ringing.getComponent<engine::MeshRenderer>()->enabled());
  EXPECT_FALSE(ringing.transform().child(0)->object().getComponent<engine::Light>()->enabled());
  EXPECT_EQ(ringing.transform().parent(), &hand) << "it stays in the hand";
  EXPECT_FALSE(w.active("HUD/Teks/Label"));

  // Three seconds later the sleep-again prompt; "F" performed in that very frame counts.
  const long long promptDue = silenced + 3 * StoryWorld::fps;
  w.frameUntil([&] { return w.now() == promptDue - holdFrames - 1; });
  w.devices.keyDown(Key::F);
  w.frameUntil([&] { return w.now() == promptDue; });
  EXPECT_TRUE(fPerformed());
  EXPECT_EQ(w.frameOf("pencet f untuk tidur lgi"), promptDue);
  EXPECT_TRUE(fade.fadein) << "the F of the prompt's own frame was taken";
  EXPECT_EQ(w.component<engine::ui::RichLabel>("HUD/Teks/Label").text(), "f_tidurlgi");
  w.devices.keyUp(Key::F);

  // Four seconds of darkening, not yet black, then clear at once as the banging starts.
  w.frame(4 * StoryWorld::fps - 1);
  EXPECT_NEAR(darkness(w), 0.8f, 0.01f);
  EXPECT_FALSE(w.active("Gedor"));
  w.frame();
  EXPECT_TRUE(w.active("Gedor"));
  EXPECT_EQ(darkness(w), 0);
  EXPECT_FALSE(fade.fadein);
  EXPECT_TRUE(w.component<dmanagerkeren>("DialogGedor").dialoglgimulai);
  EXPECT_FALSE(w.active("Meja/TrigerHp")) << "the phone's interactable hid itself";

  // The banging dialog's end darkens again; 5 seconds later the player stands up, free.
  w.finishDialog("DialogGedor");
  const long long ended = w.now() - 1;
  EXPECT_TRUE(fade.fadein);
  EXPECT_FALSE(w.active("Player"));
  w.frameUntil([&] { return w.active("Player"); });
  EXPECT_EQ(w.now() - ended, 5 * StoryWorld::fps);
  EXPECT_EQ(darkness(w), 1);
  EXPECT_FALSE(w.active("PlayerTidur"));
  EXPECT_TRUE(w.active("Senter"));
  EXPECT_TRUE(fade.fadeout);
  EXPECT_FALSE(w.component<playermove>("Player").gabisagerak);

  EXPECT_EQ(w.lines(engine::log::Level::Error), std::vector<std::string>{});
  EXPECT_EQ(w.lines(engine::log::Level::Info),
            (std::vector<std::string>{"alarm bentar lagi bunyi..", "alarm bunyi..",
                                      "ambil hp dan matikan alarm", "pencet f untuk tidur lgi"}));
}

TEST(WakeUp, TheHintComesAfterFiveSecondsEvenWithFHeldAndFHidesItAgain) {
  StoryWorld w("bangun");
  w.devices.keyDown(Key::F);
  const long long start = 1;  // the scene's first frame
  w.frameUntil([&] { return w.active("HUD/BukaMataTeks"); });
  EXPECT_EQ(w.now() - start, 5 * StoryWorld::fps);
  w.frame();
  EXPECT_FALSE(w.active("HUD/BukaMataTeks")) << "held \"F\" hides it while the eyes open";
  w.devices.keyUp(Key::F);
  w.frame(5);
  EXPECT_FALSE(w.active("HUD/BukaMataTeks")) << "the hint is shown once, at five seconds";
}

// A click on the phone after the alarm is off (a dialog's continue click, the release of a touch
// on the F button while the crosshair still rests on the phone) picks nothing up: the prompt of
// the held phone does not come back, and going to sleep takes the prompt down for good.
TEST(WakeUp, AClickOnThePhoneOnceTheAlarmIsOffPicksNothingUp) {
  StoryWorld w("bangun", 0, [](engine::Scene& s) {
    s.find("HUD/Fade")->getComponent<transisi>()->manualfaadeout = false;
  });
  w.frameUntil([&] { return w.frameOf("alarm bunyi..") > 0; });
  w.aim("Lantai", "PlayerTidur");
  w.finishDialog("DialogAlarm");
  auto& phone = w.component<matiinalarm>("Meja/TrigerHp");
  w.aim("Meja/TrigerHp", "PlayerTidur");
  w.click();
  ASSERT_TRUE(phone.meganghp);
  w.tap(Key::Space);
  w.frame();
  ASSERT_FALSE(phone.meganghp);

  w.click();  // still aimed at the phone
  w.frame();
  EXPECT_FALSE(phone.meganghp);
  EXPECT_FALSE(w.active("HUD/Teks/Label")) << "no prompt of the held phone again";
  w.frameUntil([&] { return w.frameOf("pencet f untuk tidur lgi") > 0; });
  w.click();
  w.devices.keyDown(Key::F);
  w.frameUntil([&] { return w.component<transisi>("HUD/Fade").fadein; });
  w.devices.keyUp(Key::F);
  w.frame(5 * StoryWorld::fps);
  EXPECT_FALSE(w.active("Meja/TrigerHp"));
  EXPECT_FALSE(w.active("HUD/Teks/Label")) << "asleep, with no prompt left on the screen";
}

TEST(WakeUp, EyesOpenOnTheFirstFrameRingTheAlarmEightSecondsAfterTheStart) {
  StoryWorld w("bangun", 0, [](engine::Scene& s) {
    s.find("HUD/Fade")->getComponent<transisi>()->manualfaadeout = false;
  });
  w.frameUntil([&] { return w.frameOf("alarm bunyi..") > 0; });
  EXPECT_EQ(w.frameOf("alarm bentar lagi bunyi.."), 1);
  EXPECT_EQ(w.frameOf("alarm bunyi.."), 1 + 8 * StoryWorld::fps);
}

}  // namespace
