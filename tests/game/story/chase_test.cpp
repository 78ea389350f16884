// The chaser and what drives it (npcgerak, interakapapun, jonaaman), the jump-scare (pasliat)
// and the capture with its retry (troktriger), on the fixture scene "kejar": the chaser starts
// behind a wall, the player in front of it, the safe zone to the left, the scare to the right.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "game/flow/transisi.h"
#include "game/player/liat.h"
#include "game/player/player.h"
#include "game/player/playermove.h"
#include "game/story/interakapapun.h"
#include "game/story/npcgerak.h"
#include "game/story/pagermanage.h"
#include "game/story/pasliat.h"
#include "tests/game/story/story_world.h"

namespace {

using engine::input::Key;
using storytest::StoryWorld;

struct Chase : StoryWorld {
  npcgerak& chaser;
  engine::nav::NavAgent& agent;
  Chase()
      : StoryWorld("kejar"),
        chaser(component<npcgerak>("Trok")),
        agent(component<engine::nav::NavAgent>("Trok")) {}

  std::string state() { return component<engine::anim::Animator>("Trok").GetCurrentState().name; }
  bool footsteps() { return component<engine::audio::AudioSource>("Trok").enabled(); }
  glm::vec3 at(const std::string& path) { return object(path).transform().position(); }
  // The destination's distance from a place, on the ground (the mesh lies at the floor).
  float destinationOff(const glm::vec3& place) {
    const glm::vec3 d = agent.destination() - place;
    return std::hypot(d.x, d.z);
  }
  void movePlayer(glm::vec3 to) { object("Player").transform().position(to); }
};

TEST(Chaser, TheStatueWakesItOnceAfterFiveSecondsOfWindUp) {
  Chase w;
  w.aim("Patung");
  w.click();
  const long long clicked = w.now();
  EXPECT_EQ(w.frameOf("trok trok sedang ancang ancang"), clicked);
  EXPECT_FALSE(w.component<engine::physics::Collider>("Patung").enabled());
  w.frame();
  EXPECT_EQ(w.state(), "diemsilat");
  w.click();  // the second click meets nothing: the statue has no collider any more
  EXPECT_EQ(w.log.count("trok trok sedang ancang ancang"), 1);

  w.frameUntil([&] { return w.chaser.ngejar; });
  EXPECT_EQ(w.now() - clicked, 5 * StoryWorld::fps);
  EXPECT_EQ(w.frameOf("trok trok ngejar!"), w.now());
  EXPECT_TRUE(w.active("Player/Tangkap"));
  EXPECT_FALSE(w.active("Patung"));
  w.frame();
  EXPECT_EQ(w.state(), "lari");
  EXPECT_TRUE(w.footsteps());

  // A plain interactable only shows its prompt.
  w.aim("Vas");
  w.click();
  EXPECT_TRUE(w.component<engine::physics::Collider>("Vas").enabled());
  EXPECT_EQ(w.log.count("trok trok ngejar!"), 1);
}

TEST(Chaser, ItFollowsAMovingTargetAroundTheWallAndWalksOnInSilenceWhenLetGo) {
  Chase w;
  w.chaser.ngejar = true;
  w.frame();
  EXPECT_LT(w.destinationOff(w.at("Player")), 0.3f);
  // The wall stands between: the path goes round it.
  const glm::vec3 start = w.at("Trok");
  EXPECT_GT(w.agent.remainingDistance(), glm::distance(start, w.at("Player")) + 0.5f);
  const float before = glm::distance(w.at("Trok"), w.at("Player"));
  w.frame(StoryWorld::framesFor(2));
  EXPECT_LT(glm::distance(w.at("Trok"), w.at("Player")), before);

  // The target moves: the destination follows in the same frame.
  w.movePlayer({6, 1.08f, -3});
  w.frame();
  EXPECT_LT(w.destinationOff({6, 0, -3}), 0.3f);
  w.frame(StoryWorld::framesFor(12));
  EXPECT_LT(glm::distance(w.at("Trok"), w.at("Player")), 1.5f) << "it caught up";

  // Let go: the footsteps stop, the state stays, the agent walks on to its last destination.
  w.movePlayer({-6, 1.08f, -6});
  w.frame();
  w.chaser.ngejar = false;
  w.frame();
  EXPECT_FALSE(w.footsteps());
  EXPECT_EQ(w.state(), "lari");
  w.frame(StoryWorld::framesFor(10));
  EXPECT_LT(w.destinationOff({-6, 0, -6}), 0.3f);
  EXPECT_LT(std::hypot(w.at("Trok").x + 6, w.at("Trok").z + 6), 0.5f);
}

TEST(SafeZone, EnteringSendsTheChaserToItsWaitingPointAndLeavingSetsItOnThePlayer) {
  Chase w;
  // Idle, leaving the zone still starts a chase.
  w.movePlayer({-4, 1.08f, 0});
  w.frame();
  const long long entered = w.now();
  EXPECT_EQ(w.frameOf("kamu masuk zona aman"), entered);
  EXPECT_TRUE(w.chaser.ngejar2);
  EXPECT_FALSE(w.chaser.ngejar);
  EXPECT_LT(w.destinationOff(w.at("Tunggu")), 0.3f) << "the waiting point, in the same frame";
  EXPECT_TRUE(w.footsteps());
  // The footsteps run on while it goes there; they do not start over every frame.
  const long long steps = w.component<engine::audio::AudioSource>("Trok").playCount();
  w.frame(30);
  EXPECT_EQ(w.component<engine::audio::AudioSource>("Trok").playCount(), steps);
  EXPECT_TRUE(w.component<engine::audio::AudioSource>("Trok").isPlaying());

  w.movePlayer({0, 1.08f, -4});
  w.frame();
  EXPECT_EQ(w.frameOf("kamu masuk zona troktrokg"), w.now());
  EXPECT_TRUE(w.chaser.ngejar);
  EXPECT_FALSE(w.chaser.ngejar2);
  EXPECT_LT(w.destinationOff({0, 0, -4}), 0.3f);

  // Both flags: the waiting point wins.
  w.chaser.ngejar2 = true;
  w.frame();
  EXPECT_LT(w.destinationOff(w.at("Tunggu")), 0.3f);
  EXPECT_TRUE(w.footsteps());
}

TEST(JumpScare, ItFiresOnceWhenSeenEvenIfShownAgain) {
  Chase w;
  w.frame(3);
  EXPECT_TRUE(w.active("Hantu")) << "looking ahead, the scare is not seen";
  w.aim("Hantu/Sosok");
  w.frame();
  EXPECT_EQ(w.frameOf("jamsker Sosok"), w.now());
  EXPECT_FALSE(w.active("Hantu"));
  EXPECT_FALSE(w.component<pasliat>("Hantu").inijamsker);
  w.object("Hantu").setActive(true);
  w.frame(5);
  EXPECT_EQ(w.log.count("jamsker Sosok"), 1);
  EXPECT_TRUE(w.active("Hantu"));
}

TEST(Capture, TheRetryComesSevenSecondsAfterAndTheSceneReloadsSixSecondsAfterR) {
  Chase w;
  w.chaser.ngejar = true;
  w.object("Player/Tangkap").setActive(true);
  w.frame();
  // Something else entering the trigger is no capture.
  engine::SceneObject& crate = w.engine.activeScene()->createObject("Peti");
  crate.addComponent<engine::physics::BoxCollider>();
  crate.transform().position(w.at("Player"));
  w.frame(2);
  EXPECT_EQ(w.log.count("kamu ditangkap: Peti"), 0);
  EXPECT_TRUE(w.chaser.ngejar);

  // The chaser reaches the player.
  w.object("Trok").transform().position(w.at("Player") + glm::vec3(0, -0.18f, 0.5f));
  w.frame();
  const long long caught = w.now();
  EXPECT_EQ(w.frameOf("kamu ditangkap: Trok"), caught);
  EXPECT_TRUE(w.active("Jamsker"));
  EXPECT_FALSE(w.active("SuaraKejar"));
  EXPECT_FALSE(w.chaser.ngejar);
  EXPECT_TRUE(w.agent.isStopped());
  auto& body = w.component<playermove>("Player");
  EXPECT_TRUE(body.gabisagerak);
  EXPECT_FALSE(body.bisalari);
  EXPECT_FALSE(body.lari);
  EXPECT_TRUE(w.component<pagermanage>("Pager").udhsemua);
  EXPECT_FALSE(w.component<player>("Player/Camera").enabled());
  EXPECT_TRUE(w.component<liat>("Player/Camera").enabled());
  EXPECT_TRUE(w.component<liat>("Player/Camera").ngeliat);
  w.frame();
  EXPECT_EQ(w.state(), "diem");

  // "R" before the retry is offered does nothing.
  w.frame(StoryWorld::framesFor(3));
  w.tap(Key::R);
  w.frameUntil([&] { return w.active("HUD/Ulang"); });
  EXPECT_EQ(w.now() - caught, 7 * StoryWorld::fps);
  EXPECT_TRUE(HasFlag(w.overlay().CurState(), Op::R));
  w.frame(10);
  EXPECT_TRUE(w.active("HUD/Ulang"));
  EXPECT_FALSE(w.component<transisi>("HUD/Fade").fadein);

  w.tap(Key::R);
  const long long retry = w.now();
  EXPECT_FALSE(HasFlag(w.overlay().CurState(), Op::R));
  EXPECT_FALSE(w.active("HUD/Ulang"));
  EXPECT_TRUE(w.component<transisi>("HUD/Fade").fadein);
  w.frameUntil([&] { return w.frameOf("ulang..") > 0; });
  EXPECT_EQ(w.frameOf("ulang.."), retry + 6 * StoryWorld::fps);
  w.frame();
  EXPECT_EQ(w.scene(), "kejar");
  EXPECT_EQ(w.engine.activeScene()->find("Peti"), nullptr) << "the scene was loaded anew";
  EXPECT_FALSE(w.component<npcgerak>("Trok").ngejar);
  EXPECT_EQ(w.lines(engine::log::Level::Error), std::vector<std::string>{});
}

}  // namespace
