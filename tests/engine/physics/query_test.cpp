#include <gtest/gtest.h>

#include "engine/physics/sphere_collider.h"
#include "physics_fixture.h"

using namespace physicstest;
using engine::Layers;

namespace {

// A corridor along +Z from the origin: a glass pane (layer 3) at z = 2, a door (layer 4) at
// z = 5, a back wall (layer 0) at z = 10, and a trigger volume (layer 0) spanning z = 0.5..1.5.
struct Corridor : Room {
  BoxCollider* glass;
  BoxCollider* door;
  BoxCollider* back;
  BoxCollider* volume;
  Corridor() {
    glass = box("Glass", {0, 1, 2}, {2, 2, 0.1f});
    glass->object().layer(3);
    door = box("Door", {0, 1, 5}, {2, 2, 0.2f});
    door->object().layer(4);
    back = box("Back", {0, 1, 10}, {2, 2, 1});
    volume = box("Volume", {0, 1, 1}, {2, 2, 1});
    volume->isTrigger = true;
    volume->refresh();
  }
};

struct RayCase {
  const char* name;
  engine::LayerMask mask;
  float length;
  const char* hit;  // nullptr: none
  float distance;
};

class RayTest : public ::testing::TestWithParam<RayCase> {};

TEST_P(RayTest, NearestHitOfTheMaskWithinTheLength) {
  const RayCase c = GetParam();
  Corridor room;
  auto hit = room.physics->raycast({0, 1, 0}, {0, 0, 3}, c.length, c.mask);
  if (!c.hit) {
    EXPECT_FALSE(hit) << hit->object->name();
    return;
  }
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->name(), c.hit);
  EXPECT_EQ(&hit->collider->object(), hit->object);
  EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
  EXPECT_NEAR(hit->point.z, c.distance, 1e-3f);
  EXPECT_NEAR(hit->normal.z, -1, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Masks, RayTest,
    ::testing::Values(RayCase{"Everything", engine::allLayers, 100, "Glass", 1.95f},
                      RayCase{"GlassLayerLeftOut", ~Layers::mask(3), 100, "Door", 4.9f},
                      RayCase{"OnlyTheBackWall", Layers::mask(0), 100, "Back", 9.5f},
                      RayCase{"TooShortToReach", engine::allLayers, 1.9f, nullptr, 0},
                      RayCase{"JustReaches", engine::allLayers, 1.96f, "Glass", 1.95f},
                      RayCase{"EmptyMask", 0, 100, nullptr, 0},
                      RayCase{"LayerWithNothing", Layers::mask(7), 100, nullptr, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Queries, TriggersAreNeverHitNorTouched) {
  Corridor room;
  // From inside the volume and from before it: the ray goes through it to the glass.
  auto hit = room.physics->raycast({0, 1, 0.2f}, {0, 0, 1}, 1.7f);
  EXPECT_FALSE(hit) << hit->object->name();
  EXPECT_FALSE(room.physics->checkSphere({0, 1, 1}, 0.3f, engine::allLayers));
  EXPECT_TRUE(room.physics->overlapSphere({0, 1, 1}, 0.3f).empty());
}

TEST(Queries, RayStartingInsideAColliderIgnoresIt) {
  Room room;
  SceneObject& ball = room.scene().createObject("Ball");
  ball.addComponent<engine::physics::SphereCollider>()->radius = 1;
  room.box("Crate", {0, 0, 0.5f}, {2, 2, 2});
  room.box("Beyond", {0, 0, 5}, {1, 1, 1});
  room.physics->sync();
  auto hit = room.physics->raycast({0, 0, 0}, {0, 0, 1}, 10);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->name(), "Beyond");
  // The interaction ray from the player's eyes starts inside the player's own capsule.
  room.addPlayer({0, -5, 0});
  hit = room.physics->raycast({0, -3.5f, 0}, {0, 0, 1}, 10);
  EXPECT_FALSE(hit) << hit->object->name();
  EXPECT_EQ(room.physics->raycast({0, -3.5f, -3}, {0, 0, 1}, 10)->object->name(), "Player");
}

TEST(Queries, SphereChecksTouchAndMask) {
  Corridor room;
  EXPECT_TRUE(room.physics->checkSphere({0, 1, 1.6f}, 0.4f, engine::allLayers));   // reaches the glass
  EXPECT_FALSE(room.physics->checkSphere({0, 1, 1.6f}, 0.3f, engine::allLayers));  // 0.05 short
  EXPECT_FALSE(room.physics->checkSphere({0, 1, 1.6f}, 0.4f, ~Layers::mask(3)));
  // Overlap lists what touches, each once, in creation order.
  auto touching = room.physics->overlapSphere({0, 1, 3.5f}, 1.6f);
  ASSERT_EQ(touching.size(), 2u);
  EXPECT_EQ(touching[0], room.glass);
  EXPECT_EQ(touching[1], room.door);
  EXPECT_EQ(room.physics->overlapSphere({0, 1, 3.5f}, 1.6f, Layers::mask(4)).size(), 1u);
}

TEST(Queries, GroundCheckAtTheFeetFindsTheFloorOfItsMask) {
  Room room;
  room.buildRoom();
  room.box("Floor", {0, -0.5f, 0}, {40, 1, 40})->object().layer(8);
  // The room's own floor is on layer 0: a ground mask of layer 8 alone still finds the second.
  EXPECT_TRUE(room.physics->checkSphere({0, 0.1f, 0}, 0.4f, Layers::mask(8)));
  EXPECT_FALSE(room.physics->checkSphere({0, 0.5f, 0}, 0.4f, Layers::mask(8)));
}

TEST(Queries, CollidersFollowTheirObjectsAndSkipDisabledAndHiddenOnes) {
  Corridor room;
  room.frame();
  // Moving a parent moves its child's collider: picked up by the next frame's work.
  SceneObject& rig = room.scene().createObject("Rig");
  room.glass->transform().setParent(&rig.transform());
  rig.transform().position({0, 0, 1});
  room.frame();
  auto hit = room.physics->raycast({0, 1, 0}, {0, 0, 1}, 100);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 2.95f, 1e-3f);
  // Mid-frame moves are seen after an explicit sync.
  rig.transform().position({0, 0, -0.5f});
  room.physics->sync();
  EXPECT_NEAR(room.physics->raycast({0, 1, 0}, {0, 0, 1}, 100)->distance, 1.45f, 1e-3f);
  // Scaling the object scales the shape.
  room.door->transform().localScale({1, 1, 10});
  room.glass->enabled(false);
  room.frame();
  EXPECT_NEAR(room.physics->raycast({0, 1, 0}, {0, 0, 1}, 100)->distance, 4.0f, 1e-3f);
  room.door->object().setActive(false);
  EXPECT_EQ(room.physics->raycast({0, 1, 0}, {0, 0, 1}, 100)->object->name(), "Back");
  room.door->object().setActive(true);
  room.glass->enabled(true);
  EXPECT_EQ(room.physics->raycast({0, 1, 0}, {0, 0, 1}, 100)->object->name(), "Glass");
  // A destroyed collider is gone from the world.
  room.glass->object().destroy();
  room.frame();
  EXPECT_EQ(room.physics->raycast({0, 1, 0}, {0, 0, 1}, 100)->object->name(), "Door");
}

TEST(Queries, RotatedBoxIsHitOnItsTurnedFace) {
  Room room;
  room.box("Turned", {0, 0, 5}, {1, 1, 1}, {0, 45, 0});
  auto hit = room.physics->raycast({0, 0, 0}, {0, 0, 1}, 10);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 5 - std::sqrt(0.5f), 1e-3f);  // the corner faces the ray
}

}  // namespace

namespace {

// Resting colliders are not looked at per frame: their shape fields are read when they join the
// world (and at the sync after, so fields set right after adding count) and at refresh().
TEST(Queries, ShapeFieldsSetAfterAddingCountAndLaterOnesAtRefresh) {
  Corridor room;
  room.frame();
  SceneObject& pane = room.scene().createObject("Pane");
  pane.transform().position({0, 1, 1.5f});
  pane.addComponent<BoxCollider>()->size = {2, 2, 0.5f};  // after it joined the world
  room.frame();
  auto hit = room.physics->raycast({0, 1, 0}, {0, 0, 1}, 100);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->name(), "Pane");
  EXPECT_NEAR(hit->distance, 1.25f, 1e-3f);
  auto* box = pane.getComponent<BoxCollider>();
  box->size = {2, 2, 1.5f};
  box->refresh();
  EXPECT_NEAR(room.physics->raycast({0, 1, 0}, {0, 0, 1}, 100)->distance, 0.75f, 1e-3f);
  box->isTrigger = true;
  box->refresh();
  EXPECT_EQ(room.physics->raycast({0, 1, 0}, {0, 0, 1}, 100)->object->name(), "Glass");
}

}  // namespace
