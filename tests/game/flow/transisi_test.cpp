// The fade: the two timed fades with their self-clearing flags, the first-frame darkening, and
// the eye-opening mode driven by "F" held.
#include "game/flow/transisi.h"

#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "tests/game/game_world.h"

namespace {

using gametest::GameWorld;

constexpr int perSecond = 128;  // frames of GameWorld

struct FadeWorld : GameWorld {
  transisi* fade = nullptr;
  engine::ui::CanvasGroup* group = nullptr;

  explicit FadeWorld(const char* which = "Canvas/Plain") {
    load("fades");
    fade = &component<transisi>(which);
    group = &component<engine::ui::CanvasGroup>(which);
  }
};

TEST(Fade, OnItsFirstFrameAFadeOutStartsDarkAndAPlainFadeKeepsItsOpacity) {
  FadeWorld w;
  // The load frame ran the first frame and one step of 1/128 s of clearing.
  auto& opening = w.component<engine::ui::CanvasGroup>("Canvas/Opening");
  EXPECT_FLOAT_EQ(opening.alpha(), 1.0f - 1.0f / (5 * perSecond));
  EXPECT_FLOAT_EQ(w.group->alpha(), 0.3f);
  w.frame(10);
  EXPECT_FLOAT_EQ(w.group->alpha(), 0.3f);
}

TEST(Fade, EachFadeCrossesTheWholeRangeInFiveSecondsAndClearsItsFlag) {
  struct Row {
    bool darken;
    float from;
    float to;
  };
  for (const Row& r : {Row{true, 0, 1}, Row{false, 1, 0}}) {
    FadeWorld w;
    w.group->alpha(r.from);
    (r.darken ? w.fade->fadein : w.fade->fadeout) = true;
    w.frame(5 * perSecond / 2);
    EXPECT_NEAR(w.group->alpha(), 0.5f, 1e-4) << r.darken;
    const int more = w.frameUntil([&] { return w.group->alpha() == r.to; }, 10 * perSecond);
    EXPECT_NEAR(more, 5 * perSecond / 2, 2) << r.darken;
    EXPECT_FALSE(r.darken ? w.fade->fadein : w.fade->fadeout) << "cleared in the frame it arrived";
    w.frame(20);
    EXPECT_EQ(w.group->alpha(), r.to);
  }
}

TEST(Fade, BothFlagsCancelOutExceptAtABound) {
  struct Row {
    float alpha;
    float after;       // after one second
    bool fadeinAfter;  // still set
    bool fadeoutAfter;
  };
  const Row rows[] = {
      {0.5f, 0.5f, true, true},          // half dark: stays
      {1.0f, 1.0f - 0.2f, false, true},  // dark: fadein clears itself, fadeout proceeds
      {0.0f, 0.2f, true, false},         // clear: fadeout clears itself, fadein proceeds
  };
  for (const Row& r : rows) {
    FadeWorld w;
    w.group->alpha(r.alpha);
    w.fade->fadein = w.fade->fadeout = true;
    w.frame(perSecond);
    EXPECT_NEAR(w.group->alpha(), r.after, 2e-3) << r.alpha;
    EXPECT_EQ(w.fade->fadein, r.fadeinAfter) << r.alpha;
    EXPECT_EQ(w.fade->fadeout, r.fadeoutAfter) << r.alpha;
  }
}

TEST(Fade, AFadeAlreadyAtItsTargetEndsInItsFirstFrame) {
  FadeWorld w;
  w.group->alpha(1);
  w.fade->fadein = true;
  w.frame();
  EXPECT_FALSE(w.fade->fadein);
  EXPECT_EQ(w.group->alpha(), 1.0f);
}

TEST(Fade, NothingMovesWhileThePauseHoldsTime) {
  FadeWorld w;
  w.group->alpha(0.5f);
  w.fade->fadein = true;
  w.engine.timeScale(0);
  w.frame(perSecond);
  EXPECT_EQ(w.group->alpha(), 0.5f);
  EXPECT_TRUE(w.fade->fadein);
  w.engine.timeScale(1);
  w.frame(perSecond);
  EXPECT_NEAR(w.group->alpha(), 0.7f, 1e-3);
}

TEST(Fade, AFadeWithoutItsPanelDoesNothing) {
  FadeWorld w;
  w.fade->canv = nullptr;
  w.fade->fadein = true;
  w.frame(10);
  EXPECT_TRUE(w.fade->fadein);
  EXPECT_FLOAT_EQ(w.group->alpha(), 0.3f);
}

}  // namespace
