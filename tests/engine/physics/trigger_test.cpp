#include <gtest/gtest.h>

#include "engine/physics/sphere_collider.h"
#include "physics_fixture.h"

using namespace physicstest;
using Seen = std::vector<std::string>;

namespace {

// A trigger volume 2 m wide centred at x = 5 on a floor, and a player that walks through it.
struct Zone : Room {
  BoxCollider* volume;
  ContactLog* zoneLog;
  ContactLog* playerLog;
  Zone() {
    box("Floor", {0, -0.5f, 0}, {40, 1, 40});
    volume = box("Zone", {5, 1, 0}, {2, 2, 2});
    volume->isTrigger = true;
    volume->refresh();
    zoneLog = volume->object().addComponent<ContactLog>();
    addPlayer({0, 0.08f, 0});
    playerLog = player->addComponent<ContactLog>();
    frame();
  }
  void placePlayer(float x) {
    player->transform().position({x, 0.08f, 0});
    frame();
  }
};

TEST(Triggers, EnterAndLeaveOnceEachToBothSidesWithTheOtherCollider) {
  Zone z;
  EXPECT_TRUE(z.zoneLog->seen.empty());  // the floor touches neither
  z.walk({1, 0, 0}, 3, 3.0);             // from x = 0 to 9: in at about 3.6, out at about 6.4
  EXPECT_EQ(z.zoneLog->seen, (Seen{"enter Player", "leave Player"}));
  EXPECT_EQ(z.playerLog->seen, (Seen{"enter Zone", "leave Zone"}));
  EXPECT_EQ(z.zoneLog->lastTag, "Player");
}

TEST(Triggers, RealOverlapCountsNotBoundingBoxes) {
  Zone z;
  // A sphere trigger whose bounding box reaches the player's capsule but whose shape does not.
  SceneObject& orb = z.scene().createObject("Orb");
  orb.transform().position({-0.8f, 2.1f, -0.8f});
  auto* sphere = orb.addComponent<engine::physics::SphereCollider>();
  sphere->radius = 0.6f;
  sphere->isTrigger = true;
  auto* orbLog = orb.addComponent<ContactLog>();
  z.frame(3);
  EXPECT_TRUE(orbLog->seen.empty());
  orb.transform().position({-0.5f, 1.5f, 0});
  z.frame();
  EXPECT_EQ(orbLog->seen, (Seen{"enter Player"}));
}

TEST(Triggers, HidingEitherSideInsideIsNotLeavingAndShowingItAgainIsNotEntering) {
  for (const char* hidden : {"player", "zone"}) {
    SCOPED_TRACE(hidden);
    Zone z;
    z.placePlayer(5);
    ASSERT_EQ(z.zoneLog->seen, (Seen{"enter Player"}));
    SceneObject& o = std::string(hidden) == "player" ? *z.player : z.volume->object();
    o.setActive(false);
    z.frame(5);
    o.setActive(true);
    z.frame(5);
    EXPECT_EQ(z.zoneLog->seen, (Seen{"enter Player"}));
    EXPECT_EQ(z.playerLog->seen, (Seen{"enter Zone"}));
    // Still a pair: walking out later reports the leave.
    z.placePlayer(0);
    EXPECT_EQ(z.zoneLog->seen, (Seen{"enter Player", "leave Player"}));
  }
}

TEST(Triggers, ShownAgainElsewhereReportsTheLeaveThen) {
  Zone z;
  z.placePlayer(5);
  z.player->setActive(false);
  z.player->transform().position({0, 0.08f, 0});
  z.frame(3);
  EXPECT_EQ(z.zoneLog->seen, (Seen{"enter Player"}));
  z.player->setActive(true);
  z.frame();
  EXPECT_EQ(z.zoneLog->seen, (Seen{"enter Player", "leave Player"}));
}

TEST(Triggers, DisablingTheTriggersColliderEndsItsReportsWithoutALeave) {
  Zone z;
  z.placePlayer(5);
  z.volume->enabled(false);
  z.frame(2);
  z.placePlayer(0);
  z.placePlayer(5);
  EXPECT_EQ(z.zoneLog->seen, (Seen{"enter Player"}));
  EXPECT_EQ(z.playerLog->seen, (Seen{"enter Zone"}));
  // Enabled again with the player inside: a new pair.
  z.volume->enabled(true);
  z.frame();
  EXPECT_EQ(z.zoneLog->seen, (Seen{"enter Player", "enter Player"}));
  // Off and on again between two trigger steps is still a fresh start.
  z.volume->enabled(false);
  z.volume->enabled(true);
  z.frame();
  EXPECT_EQ(z.zoneLog->seen, (Seen{"enter Player", "enter Player", "enter Player"}));
}

TEST(Triggers, DisabledWhileItsObjectIsHiddenStillEndsThePair) {
  Zone z;
  z.placePlayer(5);
  z.volume->object().setActive(false);
  z.volume->enabled(false);  // no disable call reaches a hidden object's component
  z.volume->object().setActive(true);
  z.placePlayer(0);
  z.volume->enabled(true);
  z.placePlayer(5);
  EXPECT_EQ(z.zoneLog->seen, (Seen{"enter Player", "enter Player"}));
}

// Disables its own collider when the player leaves: a volume that fires once.
class OneShot : public engine::Behaviour {
 public:
  int entered = 0;

 protected:
  void onTriggerEnter(engine::Component& other) override {
    if (other.object().hasTag("Player")) ++entered;
  }
  void onTriggerLeave(engine::Component& other) override {
    if (other.object().hasTag("Player")) object().getComponent<BoxCollider>()->enabled(false);
  }
};

TEST(Triggers, VolumeThatDisablesItselfOnLeaveNeverFiresAgain) {
  Zone z;
  auto* shot = z.volume->object().addComponent<OneShot>();
  z.placePlayer(5);
  z.placePlayer(0);
  z.placePlayer(5);
  z.placePlayer(0);
  EXPECT_EQ(shot->entered, 1);
  EXPECT_EQ(z.zoneLog->seen, (Seen{"enter Player", "leave Player"}));
}

TEST(Triggers, DestroyingEitherSideInsideSendsNothingAndKeepsGoing) {
  Zone z;
  z.placePlayer(5);
  z.player->destroy();
  z.frame(2);
  EXPECT_EQ(z.zoneLog->seen, (Seen{"enter Player"}));
  z.addPlayer({5, 0.08f, 0});
  z.frame();
  EXPECT_EQ(z.zoneLog->seen, (Seen{"enter Player", "enter Player"}));
  z.volume->object().destroy();
  z.frame(2);
  EXPECT_EQ(z.player->getComponent<CharacterController>()->physics(), z.physics);
}

TEST(Triggers, TwoVolumesOverlappingReportOncePerPairInCreationOrder) {
  Zone z;
  auto* inner = z.box("Inner", {5, 1, 0}, {1, 1, 1});
  inner->isTrigger = true;
  inner->refresh();
  auto* innerLog = inner->object().addComponent<ContactLog>();
  z.placePlayer(5);
  EXPECT_EQ(z.zoneLog->seen, (Seen{"enter Player", "enter Inner"}));  // the player was made before Inner
  EXPECT_EQ(innerLog->seen, (Seen{"enter Zone", "enter Player"}));
  EXPECT_EQ(z.playerLog->seen, (Seen{"enter Zone", "enter Inner"}));
}

const bool registered = [] {
  engine::reflect::Class<ContactLog>("ContactLog").base<engine::Behaviour>();
  engine::reflect::Class<OneShot>("OneShot").base<engine::Behaviour>();
  return true;
}();

}  // namespace
