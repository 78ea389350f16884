// The player's presentation: the walking animation and its two sounds, the flashlight and its
// lag, the running zoom.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/visual/camera.h"
#include "engine/visual/light.h"
#include "game/player/playermove.h"
#include "game/player/senterr.h"
#include "tests/game/player/room_world.h"

namespace {

using engine::input::Key;
using roomtest::RoomWorld;

// Angle in degrees of the turn between two unit quaternions. A quaternion and its negative are the
// same rotation, so the absolute dot picks the shorter turn; the cap at 1 keeps a rounding excess
// from making acos return NaN. A dot of 0.7071 gives 90.
float angleBetween(const glm::quat& a, const glm::quat& b) {
  return glm::degrees(2 * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
}

TEST(Presentation, TheWalkAndItsSoundsFollowMoveDashAndTheFlags) {
  struct Case {
    const char* what;
    // Set on playermove before the frames run.
    bool bisalari, staminakosong, gabisagerak;
    glm::vec2 stick;
    bool dash;
    // Expected afterwards. In the table gerak holds exactly when one of the two sounds is on, and
    // the sounds are never on together.
    bool gerak, footsteps, running;
  };
  const Case cases[] = {
      {"standing", true, false, false, {0, 0}, false, false, false, false},
      {"walking, running not allowed", false, false, false, {0, 1}, false, true, true, false},
      {"dash without running allowed", false, false, false, {0, 1}, true, true, true, false},
      {"walking", true, false, false, {0.3f, 0}, false, true, true, false},
      {"running", true, false, false, {0, 1}, true, true, false, true},
      {"dash while exhausted", true, true, false, {0, 1}, true, true, true, false},
      {"dash standing still", true, false, false, {0, 0}, true, false, false, false},
      {"locked", true, false, true, {0, 1}, true, false, false, false},
  };
  for (const Case& c : cases) {
    // A fresh world per row, so that a held key or a flag of one row cannot leak into the next.
    RoomWorld w;
    w.gamepadOnly();
    auto& move = w.component<playermove>("Player");
    auto& footsteps = w.component<engine::audio::AudioSource>("Player/Camera/Arms");
    auto& running = w.component<engine::audio::AudioSource>("Player/Camera/Arms/Run");
    move.bisalari = c.bisalari;
    // The exhaustion and the lock stay put: nothing in these frames ends them.
    move.staminakosong = c.staminakosong;
    move.gabisagerak = c.gabisagerak;
    w.devices.stick(c.stick);
    if (c.dash) w.devices.keyDown(Key::LeftShift);
    w.frame(3);
    EXPECT_EQ(w.component<engine::anim::Animator>("Player/Camera/Arms").GetBool("gerak"), c.gerak)
        << c.what;
    EXPECT_EQ(footsteps.enabled(), c.footsteps) << c.what;
    EXPECT_EQ(running.enabled(), c.running) << c.what;
  }
}

// The zoom follows lari, which the held key sets without any movement, whereas the running sound
// in the table above needs the stick as well.
TEST(Presentation, DashStandingStillWidensTheViewTowardsSeventyFive) {
  RoomWorld w;
  auto& camera = w.component<engine::Camera>("Player/Camera");
  w.devices.keyDown(Key::LeftShift);
  w.frame(2);  // lari is set in the first frame the key reads as held
  ASSERT_TRUE(w.component<playermove>("Player").lari);
  float f = camera.fieldOfView;
  w.frame();
  const float t = static_cast<float>(RoomWorld::step);
  // At 1/64 s a frame closes 9/64 of the remaining gap: from 64 the view would go to about 65.55.
  EXPECT_FLOAT_EQ(camera.fieldOfView, f + (75 - f) * 9 * t);
  // The gap shrinks by a factor of 0.859 a frame, so 128 frames leave far less than the tolerance.
  w.frame(RoomWorld::framesFor(2));
  EXPECT_NEAR(camera.fieldOfView, 75, 0.01f);

  w.devices.keyUp(Key::LeftShift);
  w.frame(2);
  f = camera.fieldOfView;
  w.frame();
  // The way back is slower, 7/64 of the gap a frame.
  EXPECT_FLOAT_EQ(camera.fieldOfView, f + (64 - f) * 7 * t);

  w.engine.timeScale(0);
  // The view is still well above 64 here, so any easing during the pause would show.
  f = camera.fieldOfView;
  w.frame(5);
  EXPECT_EQ(camera.fieldOfView, f) << "a pause holds the view";
}

TEST(Presentation, OnlyAHeldFTogglesTheFlashlightWithOneClick) {
  RoomWorld w;
  auto& torch = w.component<senterr>("Flashlight");
  auto& light = w.component<engine::Light>("Flashlight");
  auto& click = w.component<engine::audio::AudioSource>("Flashlight");
  w.frame();
  EXPECT_FALSE(light.enabled());
  // A tap of 0.2 s is no hold.
  w.devices.keyDown(Key::F);
  w.frame(RoomWorld::framesFor(0.2));
  w.devices.keyUp(Key::F);
  w.frame(5);
  EXPECT_FALSE(torch.senterin);
  EXPECT_EQ(click.playCount(), 0);
  // Held past 0.4 s: once, with one click, whatever the length of the hold.
  w.devices.keyDown(Key::F);
  // Stops in the very frame the flag flips, which is what lets the next checks see the light one
  // frame behind.
  w.frameUntil([&] { return torch.senterin; }, RoomWorld::framesFor(1));
  EXPECT_TRUE(torch.senterin);
  EXPECT_FALSE(light.enabled()) << "the light follows in the next frame";
  w.frame();
  EXPECT_TRUE(light.enabled());
  // Another second has room for two more holds of 0.4 s. Two extra toggles would leave senterin
  // true again, so it is the click count that would reveal them.
  w.frame(RoomWorld::framesFor(1));
  w.devices.keyUp(Key::F);
  w.frame();
  EXPECT_TRUE(torch.senterin);
  EXPECT_EQ(click.playCount(), 1);
}

TEST(Presentation, TheBeamTrailsTheCameraAtItsOffsetAndLagsBehindATurn) {
  RoomWorld w;
  engine::Transform& torch = w.object("Flashlight").transform();
  engine::Transform& camera = w.object("Player/Camera").transform();
  w.frame(2);
  const glm::vec3 offset = torch.position() - camera.position();
  EXPECT_NEAR(glm::length(offset - glm::vec3(0.3f, -0.28f, 0)), 0, 1e-4f);

  // 0.64 units make one degree, so 57.6 make 90.
  w.devices.mouseMove({57.6f, 0});  // the body turns 90 degrees in one frame
  w.frame();
  const float t = 3 * static_cast<float>(RoomWorld::step);  // speed 3
  // With t = 3/64 about 85.8 degrees remain, then 81.8 after the second frame. The first step
  // already counts in the frame of the turn, so the beam has to follow after the camera has
  // turned.
  EXPECT_NEAR(angleBetween(torch.rotation(), camera.rotation()), 90 * (1 - t), 0.05f);
  EXPECT_NEAR(glm::length(torch.position() - camera.position() - offset), 0, 1e-4f)
      << "the offset is in world axes: it does not turn with the camera";
  w.frame();
  EXPECT_NEAR(angleBetween(torch.rotation(), camera.rotation()), 90 * (1 - t) * (1 - t), 0.05f);

  w.engine.timeScale(0);
  const glm::quat held = torch.rotation();
  w.frame(5);
  EXPECT_EQ(torch.rotation(), held);
}

}  // namespace
