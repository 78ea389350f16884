// The fade's eye-opening mode on the dialog fixture: "F" held clears the panel over 13 seconds
// with the bar showing the opacity; let go, the panel darkens again over 5 seconds.
#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "game/flow/transisi.h"
#include "input/InputInject.h"
#include "tests/game/game_world.h"

namespace {

using engine::input::Key;

constexpr int perSecond = 128;  // frames of GameWorld

struct EyeWorld : gametest::GameWorld {
  transisi* fade = nullptr;
  engine::ui::CanvasGroup* group = nullptr;
  engine::SceneObject* bar = nullptr;
  engine::ui::Image* fill = nullptr;

  EyeWorld() {
    startInput();
    load("dialog");
    fade = &component<transisi>("Canvas/Fade");
    group = &component<engine::ui::CanvasGroup>("Canvas/Fade");
    bar = &object("Canvas/Fade/EyeBar");
    fill = &component<engine::ui::Image>("Canvas/Fade/EyeBar/Fill");
  }
  void startInput();
};

TEST(EyeOpening, HoldingFFromDarkOpensTheEyesInThirteenSeconds) {
  EyeWorld w;
  ASSERT_TRUE(w.fade->manualfaadeout);
  EXPECT_EQ(w.group->alpha(), 1.0f);  // set dark on the first frame (scene data says 0)
  EXPECT_FALSE(w.bar->activeSelf());
  w.frame(perSecond);  // eyes stay shut without "F"
  EXPECT_EQ(w.group->alpha(), 1.0f);

  w.devices.keyDown(Key::F);
  w.frame();
  // No wait for the hold interaction: holding down is enough from the first frame.
  EXPECT_LT(w.group->alpha(), 1.0f);
  int frames = 1;
  while (w.fade->manualfaadeout && frames < 20 * perSecond) {
    ASSERT_TRUE(w.bar->activeSelf()) << frames;
    ASSERT_EQ(w.fill->fillAmount(), w.group->alpha()) << frames;
    w.frame();
    ++frames;
  }
  EXPECT_NEAR(frames, 13 * perSecond, 2);
  EXPECT_EQ(w.group->alpha(), 0.0f);
  EXPECT_FALSE(w.bar->activeSelf());

  // The mode is over: letting go changes nothing any more.
  w.devices.keyUp(Key::F);
  w.frame(perSecond);
  EXPECT_EQ(w.group->alpha(), 0.0f);
  EXPECT_FALSE(w.bar->activeSelf());
}

TEST(EyeOpening, LettingGoHalfwayClosesTheEyesWithinTwoAndAHalfSeconds) {
  EyeWorld w;
  w.devices.keyDown(Key::F);
  w.frame(13 * perSecond / 2);
  EXPECT_NEAR(w.group->alpha(), 0.5f, 1e-3);
  EXPECT_TRUE(w.bar->activeSelf());
  EXPECT_NEAR(w.fill->fillAmount(), 0.5f, 1e-3);
  w.devices.keyUp(Key::F);
  w.frame();
  EXPECT_FALSE(w.bar->activeSelf());
  const int frames = 1 + w.frameUntil([&] { return w.group->alpha() == 1.0f; }, 10 * perSecond);
  EXPECT_NEAR(frames, 5 * perSecond / 2, 2);
  EXPECT_TRUE(w.fade->manualfaadeout);
  EXPECT_FALSE(w.bar->activeSelf());
}

TEST(EyeOpening, ThePauseHoldsTheEyesWhereTheyAre) {
  EyeWorld w;
  w.devices.keyDown(Key::F);
  w.frame(perSecond);
  const float opened = w.group->alpha();
  w.engine.timeScale(0);
  w.frame(perSecond);
  EXPECT_EQ(w.group->alpha(), opened);
  w.devices.keyUp(Key::F);
  w.frame(perSecond);
  EXPECT_EQ(w.group->alpha(), opened);
}

TEST(EyeOpening, ThePlainFadesWaitWhileTheModeRuns) {
  EyeWorld w;
  w.fade->fadeout = true;
  w.frame(perSecond);
  EXPECT_EQ(w.group->alpha(), 1.0f);
  EXPECT_TRUE(w.fade->fadeout);
}

}  // namespace

// The game's start-up hook for input, as the executable runs it: the wrapper, whose actions are
// enabled by the first scene load. The fixture folder has no overlay template; the keyboard
// works without it.
void EyeWorld::startInput() { InputInject::Init(engine); }
