// The player in the walkable room: walking with the stick and the touch joystick, turning,
// running out of stamina, walls, the step and the ramp, using the switch, the dialog volume, and
// the chaser that goes round the obstacle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/ui/image.h"
#include "engine/ui/rectangle.h"
#include "engine/ui/rich_label.h"
#include "engine/visual/camera.h"
#include "game/dialog/dmanagerkeren.h"
#include "game/player/playermove.h"
#include "tests/game/player/room_types.h"
#include "tests/game/player/room_world.h"

namespace {

using engine::input::Key;
using roomtest::RoomWorld;

TEST(Room, TheStickWalksTheBodyAlongItsFacing) {
  RoomWorld w;
  w.gamepadOnly();
  w.frame(8);  // settle on the floor
  const glm::vec3 start = w.body();
  EXPECT_TRUE(w.component<playermove>("Player").grounded());
  w.devices.stick({0, 1});
  w.frame(RoomWorld::framesFor(0.5));
  w.devices.stick({0, 0});
  w.frame(2);
  const glm::vec3 moved = w.body() - start;
  // Speed 4 for half a second, along +Z.
  EXPECT_NEAR(moved.z, 2.0f, 0.1f);
  EXPECT_NEAR(moved.x, 0.0f, 1e-3f);
  EXPECT_NEAR(moved.y, 0.0f, 0.01f);
}

// At 1920x1080 the overlay's joystick is centred at (360, 360) with a half-size of 180.
TEST(Room, TheTouchJoystickWalksTheBodyToo) {
  RoomWorld w;
  w.overlay().CurState(Op::Joystick | Op::Rotate);
  w.frame(8);
  const glm::vec3 start = w.body();
  w.devices.touchDown(1, {360, 360});
  w.frame(2);
  w.devices.touchMove(1, {540, 360});  // full right
  w.frame(RoomWorld::framesFor(0.5));
  w.devices.touchUp(1, {540, 360});
  w.frame(3);
  const glm::vec3 moved = w.body() - start;
  EXPECT_NEAR(moved.x, 2.0f, 0.15f);
  EXPECT_NEAR(moved.z, 0.0f, 1e-3f);
}

TEST(Room, RotateTurnsTheBodyAndTheWalkFollowsTheNewFacing) {
  RoomWorld w;
  w.gamepadOnly();
  w.frame(8);
  // 57.6 units × 100 degrees per unit per second × 1/64 s = 90 degrees to the right.
  w.devices.mouseMove({57.6f, 0});
  w.frame();
  const glm::vec3 facing = w.object("Player").transform().forward();
  EXPECT_NEAR(facing.x, 1.0f, 1e-4f);
  EXPECT_NEAR(facing.z, 0.0f, 1e-4f);
  const glm::vec3 start = w.body();
  w.devices.stick({0, 1});
  w.frame(RoomWorld::framesFor(0.25));
  EXPECT_NEAR(w.body().x - start.x, 1.0f, 0.1f);
  EXPECT_NEAR(w.body().z - start.z, 0.0f, 1e-3f);
}

TEST(Room, DashRunsUntilTheBarIsEmptyThenExhaustionLastsTenSeconds) {
  RoomWorld w;
  engine::log::Capture log;
  auto& body = w.component<playermove>("Player");
  engine::SceneObject& bar = w.object("HUD/Stamina");
  w.devices.keyDown(Key::LeftShift);
  w.frame(2);
  EXPECT_TRUE(body.lari);
  EXPECT_TRUE(bar.activeSelf());
  const int ran = 2 + w.frameUntil([&] { return body.staminakosong; }, 2000);
  // A full bar lasts 5 seconds (320 frames); the next held frame exhausts.
  EXPECT_NEAR(ran, 321, 2);
  EXPECT_EQ(log.count("stamina kamu abis!"), 1);
  EXPECT_FALSE(body.lari);
  EXPECT_FALSE(bar.activeSelf());
  const double exhaustedAt = w.engine.time().now;
  w.frameUntil([&] { return log.contains("stamina muncul lagi!"); }, 2000);
  EXPECT_NEAR(w.engine.time().now - exhaustedAt, 10.0, RoomWorld::step * 1.5);
  EXPECT_FALSE(body.staminakosong);
  EXPECT_EQ(log.count("stamina kamu abis!"), 1) << "no drain or second exhaustion meanwhile";
}

struct Walk {
  const char* what;
  glm::vec3 from;
  float yaw;
  double seconds;
  // What the walk must show.
  bool (*check)(glm::vec3 end);
};

TEST(Room, WallsStopTheBodyWhileStepsAndRampsLiftIt) {
  const Walk walks[] = {
      {"into the east wall",
       {8, 1.08f, 0},
       90,
       2.0,
       [](glm::vec3 e) { return e.x < 10 - 0.25f - 0.4f + 0.01f && e.x > 9.0f; }},
      {"into the obstacle",
       {0, 1.08f, 2.5f},
       0,
       1.5,
       [](glm::vec3 e) { return e.z < 4 - 0.2f - 0.4f + 0.01f; }},
      {"onto the step",
       {2, 1.08f, -6},
       90,
       0.5,
       [](glm::vec3 e) { return std::abs(e.y - 1.28f) < 0.03f && e.x > 3.5f; }},
      {"up the ramp",
       {6, 1.08f, -2.5f},
       0,
       1.5,
       [](glm::vec3 e) { return e.y > 2.0f && e.z > 3.0f; }},
  };
  for (const Walk& walk : walks) {
    RoomWorld w;
    w.gamepadOnly();
    w.place(walk.from, walk.yaw);
    w.frame(4);
    w.devices.stick({0, 1});
    w.frame(RoomWorld::framesFor(walk.seconds));
    const glm::vec3 end = w.body();
    EXPECT_TRUE(walk.check(end)) << walk.what << ": ended at " << end.x << ", " << end.y << ", "
                                 << end.z;
  }
}

// The switch stands 2 m to the west of the player's start, at eye height; its reach is 2.5 m.
TEST(Room, AimingAtTheSwitchShowsItsPromptAndAReleaseUsesIt) {
  RoomWorld w;
  engine::log::Capture log;
  auto& lamp = w.component<roomlampu>("Switch");
  auto& prompt = w.component<engine::ui::RichLabel>("HUD/Prompt");
  auto& dot = w.component<engine::ui::Image>("HUD/Dot");
  w.frame();
  EXPECT_FALSE(w.notify());
  EXPECT_EQ(dot.color, engine::Color(1, 1, 1, 1));

  w.place({0, 1.08f, -6}, -90);
  w.frame();
  EXPECT_TRUE(w.notify());
  EXPECT_EQ(prompt.text(), "nyalain lampu");
  EXPECT_EQ(dot.color, engine::Color(0.5f, 0.5f, 0.5f, 1));

  // Pressing and holding does nothing; the release does, once.
  w.devices.mouseDown(engine::input::MouseButton::Left);
  w.frame(10);
  EXPECT_EQ(lamp.uses, 0);
  w.devices.mouseUp(engine::input::MouseButton::Left);
  w.frame(3);
  EXPECT_EQ(lamp.uses, 1);
  EXPECT_EQ(log.count("lampu dipakai"), 1);

  // A finger lifted far from the switch counts as well.
  w.devices.touchDown(4, {1800, 100});
  w.frame();
  w.devices.touchUp(4, {1800, 100});
  w.frame(2);
  EXPECT_EQ(lamp.uses, 2);

  // Turning away clears it all.
  w.place({0, 1.08f, -6}, 90);
  w.frame();
  EXPECT_FALSE(w.notify());
  EXPECT_EQ(prompt.text(), "");
  EXPECT_EQ(dot.color, engine::Color(1, 1, 1, 1));
  w.click();
  EXPECT_EQ(lamp.uses, 2);
}

TEST(Room, ATapOnAnOnScreenButtonIsTheButtonsAndTheRightTriggerUsesToo) {
  RoomWorld w;
  auto& lamp = w.component<roomlampu>("Switch");
  w.overlay().CurState(Op::Space | Op::Rotate);
  w.place({0, 1.08f, -6}, -90);
  w.frame();
  ASSERT_TRUE(w.notify());

  // A finger on the on-screen Space button presses Space, and lifting it uses nothing.
  CanvasCtrl& overlay = w.overlay();
  const glm::vec2 space =
      overlay.space->getComponent<engine::ui::Rectangle>()->screenRect().center();
  w.devices.touchDown(3, space);
  w.frame();
  w.devices.touchUp(3, space);
  w.frame(2);
  EXPECT_EQ(lamp.uses, 0);

  // A tap on the look pad, which takes no press for itself, uses the switch.
  const glm::vec2 pad = overlay.rotate->getComponent<engine::ui::Rectangle>()->screenRect().center();
  w.devices.touchDown(4, pad);
  w.frame();
  w.devices.touchUp(4, pad);
  w.frame(2);
  EXPECT_EQ(lamp.uses, 1);

  // The gamepad's right trigger is the gamepad player's click.
  w.devices.padDown(engine::input::PadButton::RightTrigger);
  w.frame();
  w.devices.padUp(engine::input::PadButton::RightTrigger);
  w.frame(2);
  EXPECT_EQ(lamp.uses, 2);
}

TEST(Room, WhatTheRayMeetsFirstDecidesWhetherTheSwitchCanBeUsed) {
  struct Case {
    const char* what;
    glm::vec3 at;
    bool pane;            // a plain collider between the player and the switch
    const char* message;  // the switch's prompt
    bool aimed;
  };
  const Case cases[] = {
      {"within reach", {0, 1.08f, -6}, false, "nyalain lampu", true},
      {"farther than the reach", {1, 1.08f, -6}, false, "nyalain lampu", false},
      {"behind a wall", {0, 1.08f, -6}, true, "nyalain lampu", false},
      {"a collider on a child of the switch", {0, 1.08f, -5.4f}, false, "nyalain lampu", false},
      {"an empty prompt", {0, 1.08f, -6}, false, "", true},
  };
  for (const Case& c : cases) {
    RoomWorld w;
    auto& lamp = w.component<roomlampu>("Switch");
    lamp.promptMasage = c.message;
    if (c.pane) {
      engine::SceneObject& pane = w.engine.activeScene()->createObject("Pane");
      pane.transform().position({-1.2f, 1.6f, -6});
      pane.addComponent<engine::physics::BoxCollider>()->size = {0.1f, 1, 1};
    }
    w.place(c.at, -90);
    w.frame(2);
    EXPECT_EQ(w.notify(), c.aimed) << c.what;
    EXPECT_EQ(w.component<engine::ui::RichLabel>("HUD/Prompt").text(), c.aimed ? c.message : "")
        << c.what;
    EXPECT_EQ(w.component<engine::ui::Image>("HUD/Dot").color,
              c.aimed ? engine::Color(0.5f, 0.5f, 0.5f, 1) : engine::Color(1, 1, 1, 1))
        << c.what;
    w.click();
    EXPECT_EQ(lamp.uses, c.aimed ? 1 : 0) << c.what;
  }
}

TEST(Room, WalkingIntoTheVolumeStartsItsDialogOnlyOnce) {
  RoomWorld w;
  w.gamepadOnly();
  engine::log::Capture log;
  auto& dialog = w.component<dmanagerkeren>("VolumeDialog");
  int ends = 0;
  dialog.subscribeDialogselesai([&] { ++ends; });
  w.place({-5, 1.08f, -3}, 0);
  w.frame(2);
  w.devices.stick({0, 1});
  w.frameUntil([&] { return dialog.dialoglgimulai; }, RoomWorld::framesFor(2));
  ASSERT_TRUE(dialog.dialoglgimulai) << "entered the volume";
  EXPECT_LT(w.body().z, -0.5f);
  w.frame(RoomWorld::framesFor(1.0));  // on through and out
  EXPECT_GT(w.body().z, 2.0f);
  EXPECT_FALSE(w.component<engine::physics::Collider>("Volume").enabled());
  w.devices.stick({0, 0});
  w.frame(RoomWorld::framesFor(1.0));
  w.click();
  EXPECT_EQ(ends, 1);

  w.devices.stick({0, -1});  // back in and out again
  w.frame(RoomWorld::framesFor(1.5));
  EXPECT_LT(w.body().z, -1.5f);
  EXPECT_FALSE(dialog.dialoglgimulai);
  EXPECT_EQ(log.count("selesain dulu dialognya!"), 0);
}

TEST(Room, TheChaserReachesThePlayerAroundTheObstacle) {
  RoomWorld w;
  engine::Transform& chaser = w.object("Chaser").transform();
  float widest = 0;
  const auto near = [&] {
    const glm::vec3 d = chaser.position() - w.body();
    widest = std::max(widest, std::abs(chaser.position().x));
    return std::hypot(d.x, d.z) < 1.5f;
  };
  const int frames = w.frameUntil(near, RoomWorld::framesFor(15));
  EXPECT_TRUE(near()) << "chaser at " << chaser.position().x << ", " << chaser.position().z;
  // The obstacle spans x from -3 to 3 between them: the way round passes its end.
  EXPECT_GT(widest, 3.0f);
  EXPECT_LT(frames, RoomWorld::framesFor(10));
}

}  // namespace
