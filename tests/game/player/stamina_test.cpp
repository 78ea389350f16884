// Walking, falling and stamina of the body: the order of the frame's steps, the run speed, the
// lock, the pause, and the stamina states at their edges.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "game/player/playermove.h"
#include "tests/game/player/room_world.h"

namespace {

using engine::input::Key;
using roomtest::RoomWorld;

struct Body {
  RoomWorld& w;
  playermove& move;
  engine::ui::Image& bar;
  engine::SceneObject& shown;
  explicit Body(RoomWorld& world)
      : w(world),
        move(world.component<playermove>("Player")),
        bar(world.component<engine::ui::Image>("HUD/Stamina/Bar")),
        shown(world.object("HUD/Stamina")) {}
  // Holds "Dash" until the frame whose drain empties the bar (not yet exhausted).
  void drain() {
    w.devices.keyDown(Key::LeftShift);
    w.frameUntil([&] { return bar.fillAmount() == 0; }, 2000);
  }
};

TEST(Stamina, ReleasingDashInTheFrameAfterTheBarEmptiedAvoidsTheExhaustion) {
  RoomWorld w;
  engine::log::Capture log;
  Body b(w);
  b.drain();
  ASSERT_TRUE(b.move.lari);
  w.devices.keyUp(Key::LeftShift);
  w.frame();
  EXPECT_FALSE(b.move.staminakosong);
  EXPECT_FALSE(b.move.lari);
  EXPECT_FALSE(b.shown.activeSelf());
  EXPECT_FLOAT_EQ(b.bar.fillAmount(), RoomWorld::step / 17);
  EXPECT_EQ(log.count("stamina kamu abis!"), 0);
}

TEST(Stamina, WhileExhaustedDashChangesNothingAndRightAfterAnEmptyBarExhaustsAgain) {
  RoomWorld w;
  engine::log::Capture log;
  Body b(w);
  b.drain();
  w.frame();  // still held on the empty bar
  ASSERT_TRUE(b.move.staminakosong);
  for (bool held : {true, false, true}) {
    if (held)
      w.devices.keyDown(Key::LeftShift);
    else
      w.devices.keyUp(Key::LeftShift);
    w.frame(RoomWorld::framesFor(3));
    EXPECT_FLOAT_EQ(b.bar.fillAmount(), 0) << "held " << held;
    EXPECT_FALSE(b.shown.activeSelf()) << "held " << held;
    EXPECT_FALSE(b.move.lari) << "held " << held;
  }
  // Dash is still held when the exhaustion ends: with the bar still empty it starts again.
  w.frameUntil([&] { return log.contains("stamina muncul lagi!"); }, 2000);
  w.frame();
  EXPECT_TRUE(b.move.staminakosong);
  EXPECT_EQ(log.count("stamina kamu abis!"), 2);
}

TEST(Stamina, RunningIsTheConstantSevenAndAHalfWhateverTheWalkingSpeed) {
  struct Case {
    float speed;
    bool dash;
    float perSecond;
  };
  const Case cases[] = {{12, false, 12}, {12, true, 7.5f}, {4, true, 7.5f}, {4, false, 4}};
  for (const Case& c : cases) {
    RoomWorld w;
    w.gamepadOnly();
    Body b(w);
    b.move.speed = c.speed;
    w.place({0, 1.08f, -8}, 0);
    w.frame(4);
    if (c.dash) w.devices.keyDown(Key::LeftShift);
    w.frame(2);  // lari takes effect on the speed in the frame after it is set
    w.devices.stick({0, 1});
    w.frame(2);  // the stick is read from the next update on
    const float z = w.body().z;
    w.frame(16);
    EXPECT_NEAR((w.body().z - z) / (16 * RoomWorld::step), c.perSecond, 0.05f)
        << "speed " << c.speed << " dash " << c.dash;
  }
}

TEST(Stamina, TheLockHoldsABodyInTheAirWhileTheGroundCheckGoesOn) {
  RoomWorld w;
  Body b(w);
  w.frame(4);
  ASSERT_TRUE(b.move.grounded());
  // On the ground each frame sets the fall to -2 and then adds one frame of gravity.
  EXPECT_FLOAT_EQ(b.move.fallVelocity().y, -2 + -9.81f * static_cast<float>(RoomWorld::step));

  b.move.gabisagerak = true;
  w.place({0, 3, -6}, 0);
  w.devices.keyDown(Key::LeftShift);
  w.frame(RoomWorld::framesFor(1));
  EXPECT_FLOAT_EQ(w.body().y, 3) << "no fall";
  EXPECT_FALSE(b.move.grounded()) << "the check saw the body leave the ground";
  EXPECT_FLOAT_EQ(b.bar.fillAmount(), 1) << "no drain";
  EXPECT_FALSE(b.move.lari);

  b.move.gabisagerak = false;
  w.frame(RoomWorld::framesFor(1.5));
  EXPECT_NEAR(w.body().y, 1.08f, 0.01f);
  EXPECT_TRUE(b.move.grounded());
}

TEST(Stamina, APauseHoldsTheBodyAndTheBar) {
  RoomWorld w;
  w.gamepadOnly();
  Body b(w);
  w.devices.keyDown(Key::LeftShift);
  w.frame(10);
  const float fill = b.bar.fillAmount();
  const glm::vec3 at = w.body();
  w.engine.timeScale(0);
  w.devices.stick({1, 1});
  w.frame(20);
  EXPECT_EQ(b.bar.fillAmount(), fill);
  EXPECT_EQ(w.body(), at);
  w.devices.keyUp(Key::LeftShift);
  w.frame(20);
  EXPECT_EQ(b.bar.fillAmount(), fill) << "no refill either";
}

TEST(Stamina, WithoutRunningAllowedTheBarStaysHiddenAndLariKeepsItsValue) {
  RoomWorld w;
  Body b(w);
  b.move.bisalari = false;
  b.move.lari = true;
  w.devices.keyDown(Key::LeftShift);
  w.frame(30);
  EXPECT_FALSE(b.shown.activeSelf());
  EXPECT_FLOAT_EQ(b.bar.fillAmount(), 1);
  EXPECT_TRUE(b.move.lari);
}

}  // namespace
