#include <gtest/gtest.h>

#include "physics_fixture.h"

using namespace physicstest;
using engine::physics::CharacterController;

namespace {

// Resting height of the feet: the skin width above the surface.
constexpr float skin = 0.08f;

struct ControllerTest : ::testing::Test {
  Room room;
  void SetUp() override { room.buildRoom(); }
};

TEST_F(ControllerTest, FallsLandsGroundedAndStaysOnTheFloor) {
  room.addPlayer({0, 3, 0});
  room.walk({0, 0, 0}, 0, 0.2);
  EXPECT_FALSE(room.controller->isGrounded());
  EXPECT_LT(room.feet().y, 3.0f);
  room.walk({0, 0, 0}, 0, 2.0);
  EXPECT_TRUE(room.controller->isGrounded());
  EXPECT_NEAR(room.feet().y, skin, 0.02f);
  // Standing: every frame's small fall move still reports ground, and the body never sinks.
  std::vector<float> heights;
  for (int i = 0; i < 30; ++i) {
    room.controller->Move({0, -2 * static_cast<float>(room.step), 0});
    EXPECT_TRUE(room.controller->isGrounded()) << "frame " << i;
    heights.push_back(room.feet().y);
    room.frame();
  }
  for (float h : heights) EXPECT_NEAR(h, skin, 0.02f);
}

TEST_F(ControllerTest, CannotPassAWallAndReportsItsSide) {
  room.addPlayer({0, skin, 0});
  room.walk({1, 0, 0}, 5, 3.0);
  // The wall's face is at x = 4.5; the capsule's surface stops short of it.
  EXPECT_LT(room.feet().x, 4.5f - 0.4f + 0.001f);
  EXPECT_GT(room.feet().x, 4.5f - 0.4f - 0.15f);
  const int flags = room.controller->Move({0.2f, 0, 0});
  EXPECT_TRUE(flags & CharacterController::Sides);
  EXPECT_LT(room.feet().x, 4.1f);
}

TEST_F(ControllerTest, FastMoveDoesNotTunnelThroughTheWall) {
  room.addPlayer({0, skin, 0});
  room.controller->Move({0, -0.01f, 0});
  room.controller->Move({30, 0, 0});  // one move far beyond the wall
  EXPECT_LT(room.feet().x, 4.1f);
}

TEST_F(ControllerTest, SlidesAlongAWallItWalksInto) {
  room.addPlayer({3.9f, skin, 0});
  room.walk({1, 0, 1}, 4, 1.0);
  // Against the wall: its face at 4.5, less the radius and about the skin width.
  EXPECT_NEAR(room.feet().x, 4.5f - 0.4f - skin, 0.05f);
  // Sliding keeps the part of the motion along the wall: about 4 m/s * cos 45 for a second.
  EXPECT_GT(room.feet().z, 2.5f);
  EXPECT_TRUE(room.controller->isGrounded());
}

struct StepCase {
  const char* name;
  float x;
  bool climbs;
  float topY;
};

class StepTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(StepTest, ClimbsStepsUpToTheStepOffsetOnly) {
  const StepCase c = GetParam();
  Room room;
  room.buildRoom();
  room.addPlayer({c.x, skin, 4.5f});
  room.walk({0, 0, 0}, 0, 0.1);
  room.walk({0, 0, 1}, 3, 0.8);  // 2.4 m: onto the step, not past it
  if (c.climbs) {
    EXPECT_GT(room.feet().z, 6.2f);
    EXPECT_NEAR(room.feet().y, c.topY + skin, 0.03f);
    EXPECT_TRUE(room.controller->isGrounded());
  } else {
    EXPECT_LT(room.feet().z, 6.0f - 0.4f + 0.01f);
    EXPECT_NEAR(room.feet().y, skin, 0.03f);
  }
}

INSTANTIATE_TEST_SUITE_P(Steps, StepTest,
                         ::testing::Values(StepCase{"LowStep", -8, true, 0.2f}, StepCase{"HighLedge", -2, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControllerTest, WalksUpAGentleRampButNotASteepOne) {
  room.addPlayer({-8, skin, -6});
  room.walk({0, 0, 0}, 0, 0.1);
  room.walk({0, 0, 1}, 3, 2.0);  // 2 m onto the 20 degree ramp
  const float z = room.feet().z;
  EXPECT_GT(z, -1.0f);
  // On the ramp the feet follow its surface: height = (z - (-4)) * tan 20, plus the skin.
  const float surface = (z + 4) * std::tan(20 * static_cast<float>(pi) / 180);
  EXPECT_NEAR(room.feet().y, surface, 0.15f);
  EXPECT_TRUE(room.controller->isGrounded());

  room.addPlayer({-2, skin, -6});
  room.walk({0, 0, 0}, 0, 0.1);
  room.walk({0, 0, 1}, 3, 2.0);
  EXPECT_LT(room.feet().z, -3.5f);
  EXPECT_LT(room.feet().y, 0.5f);
}

TEST_F(ControllerTest, KeepsToTheRampWalkingDown) {
  room.addPlayer({-8, 2.0f, 1.5f});  // above the ramp, about 1.9 m up it
  room.walk({0, 0, 0}, 0, 1.0);
  ASSERT_TRUE(room.controller->isGrounded());
  // Walking downhill fast: every frame still on the ground, none spent falling off the slope.
  int airborne = 0;
  for (int i = 0; i < 40; ++i) {
    room.controller->Move({0, 0, -5 * static_cast<float>(room.step)});
    if (!room.controller->isGrounded()) ++airborne;
    room.controller->Move({0, -2 * static_cast<float>(room.step), 0});
    room.frame();
  }
  EXPECT_EQ(airborne, 0);
  EXPECT_LT(room.feet().z, -1.5f);  // 3.3 m down the slope
}

TEST_F(ControllerTest, WalkingOffALedgeFalls) {
  room.addPlayer({-8, 0.2f + skin, 7});  // on the low step
  room.walk({0, 0, 0}, 0, 0.2);
  ASSERT_NEAR(room.feet().y, 0.2f + skin, 0.03f);
  room.walk({0, 0, 1}, 3, 1.0);
  EXPECT_GT(room.feet().z, 8.5f);
  EXPECT_NEAR(room.feet().y, skin, 0.03f);
  EXPECT_TRUE(room.controller->isGrounded());
}

TEST_F(ControllerTest, HitsTheCeilingAbove) {
  room.box("Ceiling", {0, 2.5f, 0}, {4, 0.2f, 4});  // underside at 2.4
  room.addPlayer({0, skin, 0});
  const int flags = room.controller->Move({0, 2, 0});
  EXPECT_TRUE(flags & CharacterController::Above);
  EXPECT_LT(room.feet().y + 1.8f, 2.4f);
}

TEST_F(ControllerTest, StepsOutOfAColliderPlacedIntoIt) {
  room.addPlayer({0, skin, 0});
  room.walk({0, 0, 0}, 0, 0.1);
  room.box("Crate", {0.6f, 0.5f, 0}, {0.8f, 1, 0.8f});  // overlaps the capsule by 0.2 m
  room.controller->Move({0, -0.01f, 0});
  EXPECT_LT(room.feet().x, 0.2f - 0.4f + 0.01f);
}

TEST_F(ControllerTest, TriggersAndItsOwnColliderDoNotBlockIt) {
  auto* volume = room.box("Volume", {2, 1, 0}, {1, 2, 4});
  volume->isTrigger = true;
  volume->refresh();
  room.addPlayer({0, skin, 0});
  room.walk({1, 0, 0}, 3, 1.0);
  EXPECT_GT(room.feet().x, 2.9f);
}

TEST_F(ControllerTest, CapsuleStaysUprightAndUnscaledWhateverTheObjectsPose) {
  room.addPlayer({0, skin, 0});
  room.player->transform().localEulerAngles({90, 30, 0});
  room.player->transform().localScale({3, 3, 3});
  room.frame();
  // Upright, 1.8 m tall from the feet, 0.4 m round: met from the side at its waist, not above it.
  auto side = room.physics->raycast({-3, 1.0f + skin, 0}, {1, 0, 0}, 10);
  ASSERT_TRUE(side);
  EXPECT_EQ(side->object, room.player);
  EXPECT_NEAR(side->distance, 2.6f, 1e-3f);
  auto above = room.physics->raycast({-3, 1.9f + skin, 0}, {1, 0, 0}, 10);
  EXPECT_TRUE(!above || above->object != room.player);
}

TEST_F(ControllerTest, MoveOfADisabledControllerStaysPutWithOneWarning) {
  room.addPlayer({0, skin, 0});
  room.controller->enabled(false);
  engine::log::Capture log;
  EXPECT_EQ(room.controller->Move({1, 0, 0}), CharacterController::None);
  room.controller->Move({1, 0, 0});
  EXPECT_EQ(room.feet().x, 0.0f);
  EXPECT_EQ(log.entries().size(), 1u);
}

}  // namespace
