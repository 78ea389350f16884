// Agents walking the test room: around the wall through its gap, stopping, speed changes,
// unreachable points, turning, and use through the member model.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/scene_object.h"
#include "nav_fixture.h"

using engine::nav::NavAgent;
using navtest::flatDistance;
using navtest::World;

namespace {

struct Walk {
  bool reached = false;
  float wallCrossingX = NAN;  // where the agent went from z < 0 to z > 0
  double seconds = 0;
};

// Steps until the agent has come to rest near `goal` (or `limit` seconds pass), watching where
// it crosses the wall's line.
Walk walk(World& w, NavAgent& agent, glm::vec3 goal, float within, double limit = 20.0) {
  Walk result;
  float lastZ = agent.transform().position().z;
  for (int i = 0; i < static_cast<int>(limit / World::step); ++i) {
    w.frame();
    result.seconds += World::step;
    glm::vec3 p = agent.transform().position();
    if (lastZ < 0.0f && p.z >= 0.0f) result.wallCrossingX = p.x;
    lastZ = p.z;
    if (flatDistance(p, goal) <= within && glm::length(agent.velocity()) < 1e-3f) {
      result.reached = true;
      return result;
    }
  }
  return result;
}

TEST(NavAgent, WalksAroundTheWallThroughItsGapAndStopsWithinTheStoppingDistance) {
  struct Case {
    float stoppingDistance;
  };
  for (Case c : {Case{0.0f}, Case{1.5f}}) {
    SCOPED_TRACE(c.stoppingDistance);
    World w;
    w.load("room");
    ASSERT_TRUE(w.nav.hasMesh());
    NavAgent& agent = w.agent({-5.0f, 0.0f, -4.0f});
    agent.stoppingDistance = c.stoppingDistance;
    const glm::vec3 goal(-5.0f, 0.0f, 4.0f);
    ASSERT_TRUE(agent.SetDestination(goal));
    // The way round is much longer than the straight line through the wall.
    EXPECT_GT(agent.remainingDistance(), 20.0f);

    Walk result = walk(w, agent, goal, c.stoppingDistance + 0.05f);
    ASSERT_TRUE(result.reached) << "ended at x " << agent.transform().position().x << " z "
                                << agent.transform().position().z;
    EXPECT_GE(result.wallCrossingX, 6.0f);
    EXPECT_LE(result.wallCrossingX, 8.0f);
    const float ended = flatDistance(agent.transform().position(), goal);
    EXPECT_LE(ended, c.stoppingDistance + 0.05f);
    EXPECT_GE(ended, c.stoppingDistance - 0.05f) << "it should not walk on past its stopping point";
    EXPECT_NEAR(agent.remainingDistance(), c.stoppingDistance, 0.05f);
    EXPECT_NEAR(agent.transform().position().y, 0.0f, 0.15f);
    // At rest it stays at rest.
    glm::vec3 rest = agent.transform().position();
    w.frame(30);
    EXPECT_LT(glm::distance(agent.transform().position(), rest), 1e-4f);
  }
}

TEST(NavAgent, StopHaltsAtOnceAndResumeGoesOnAlongThePath) {
  World w;
  w.load("room");
  NavAgent& agent = w.agent({-8.0f, 0.0f, -4.0f});
  ASSERT_TRUE(agent.SetDestination({8.0f, 0.0f, -4.0f}));
  w.frame(60);
  ASSERT_GT(glm::length(agent.velocity()), 1.0f);

  agent.Stop();
  EXPECT_TRUE(agent.isStopped());
  EXPECT_EQ(agent.velocity(), glm::vec3(0.0f));
  glm::vec3 at = agent.transform().position();
  w.frame(60);
  EXPECT_LT(glm::distance(agent.transform().position(), at), 1e-4f);
  // A new destination does not undo the stop.
  ASSERT_TRUE(agent.SetDestination({8.0f, 0.0f, -3.0f}));
  w.frame(30);
  EXPECT_LT(glm::distance(agent.transform().position(), at), 1e-4f);

  agent.Resume();
  w.frame(30);
  EXPECT_GT(agent.transform().position().x, at.x + 0.5f);
}

TEST(NavAgent, SpeedChangesApplyOnTheWayAndTheAgentFacesWhereItGoes) {
  World w;
  w.load("room");
  NavAgent& agent = w.agent({-8.0f, 0.0f, -4.0f});
  agent.speed = 2.0f;
  ASSERT_TRUE(agent.SetDestination({9.0f, 0.0f, -4.0f}));
  float fastest = 0;
  for (int i = 0; i < 120; ++i) {
    w.frame();
    fastest = std::max(fastest, glm::length(agent.velocity()));
  }
  EXPECT_NEAR(fastest, 2.0f, 0.02f);
  // Started facing +Z; along +X after two seconds at 120 degrees per second.
  EXPECT_GT(agent.transform().forward().x, 0.99f);

  agent.speed = 5.0f;
  w.frame(60);
  EXPECT_NEAR(glm::length(agent.velocity()), 5.0f, 0.05f);
  // Acceleration limits how soon: 8 m/s² takes 3 / 8 s from 2 to 5 m/s.
  agent.speed = 2.0f;
  w.frame(6);
  EXPECT_NEAR(glm::length(agent.velocity()), 5.0f - 8.0f * 6.0f / 60.0f, 0.1f);
}

TEST(NavAgent, UnreachablePointsGiveFalseAndKeepTheCurrentPath) {
  World w;
  w.source.scenes["islands"] = [](engine::Scene& s) {
    navtest::room(s);
    // A platform 3 m high (too high to climb) and a thick 3 m pillar that is solid inside.
    navtest::box(s, "Platform", {-8.0f, 1.5f, 6.0f}, {3.0f, 3.0f, 3.0f});
    navtest::box(s, "Pillar", {0.0f, 1.5f, -4.0f}, {3.0f, 3.0f, 3.0f});
  };
  w.load("islands");
  NavAgent& agent = w.agent({-5.0f, 0.0f, -4.0f});
  const glm::vec3 reachable(5.0f, 0.0f, -6.0f);
  ASSERT_TRUE(agent.SetDestination(reachable));
  const float remaining = agent.remainingDistance();

  struct Case {
    const char* what;
    glm::vec3 point;
  };
  for (Case c : {Case{"on top of the platform", {-8.0f, 3.0f, 6.0f}},
                 Case{"far outside the room", {100.0f, 0.0f, 0.0f}},
                 Case{"inside the pillar", {0.0f, 0.0f, -4.0f}},
                 Case{"high above the floor", {-5.0f, 10.0f, -4.0f}}}) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(agent.SetDestination(c.point));
    EXPECT_TRUE(agent.hasPath());
    EXPECT_NEAR(agent.destination().x, reachable.x, 0.3f);
    EXPECT_NEAR(agent.destination().z, reachable.z, 0.3f);
    EXPECT_FLOAT_EQ(agent.remainingDistance(), remaining);
  }
  // The platform's top is walkable on its own: an agent placed there reaches nothing below.
  NavAgent& upThere = w.agent({-8.0f, 3.0f, 6.0f}, "UpThere");
  EXPECT_TRUE(upThere.SetDestination({-8.3f, 3.0f, 6.2f}));
  EXPECT_FALSE(upThere.SetDestination(reachable));
}

TEST(NavAgent, WithoutAMeshNothingMovesAndDestinationsFail) {
  World w;
  w.source.scenes["bare"] = [](engine::Scene&) {};
  w.load("bare");
  EXPECT_FALSE(w.nav.hasMesh());
  NavAgent& agent = w.agent({1.0f, 2.0f, 3.0f});
  EXPECT_FALSE(agent.SetDestination({4.0f, 0.0f, 0.0f}));
  EXPECT_FALSE(agent.Warp({4.0f, 0.0f, 0.0f}));
  w.frame(10);
  EXPECT_EQ(agent.transform().position(), glm::vec3(1.0f, 2.0f, 3.0f));
}

TEST(NavAgent, AnAgentOffTheMeshStaysPutWithOneWarning) {
  World w;
  w.load("room");
  engine::log::Capture log;
  NavAgent& agent = w.agent({50.0f, 0.0f, 50.0f});
  w.frame(10);
  EXPECT_EQ(agent.transform().position(), glm::vec3(50.0f, 0.0f, 50.0f));
  EXPECT_FALSE(agent.isOnNavMesh());
  EXPECT_EQ(log.count("Agent (NavAgent) is not on the navigation mesh; it stays where it is"), 1);
  // Moved onto the floor by other code, it takes its place there.
  agent.transform().position({-5.0f, 0.5f, -4.0f});
  w.frame();
  EXPECT_TRUE(agent.isOnNavMesh());
  EXPECT_NEAR(agent.transform().position().y, 0.0f, 0.15f);
}

TEST(NavAgent, WarpAndOutsideMovesReplanTheWayToTheDestination) {
  World w;
  w.load("room");
  NavAgent& agent = w.agent({-5.0f, 0.0f, -4.0f});
  const glm::vec3 goal(-5.0f, 0.0f, 4.0f);
  ASSERT_TRUE(agent.SetDestination(goal));
  // Across the wall the way is short.
  ASSERT_TRUE(agent.Warp({-5.0f, 0.0f, 2.0f}));
  EXPECT_NEAR(agent.transform().position().z, 2.0f, 0.01f);
  EXPECT_TRUE(agent.hasPath());
  EXPECT_NEAR(agent.remainingDistance(), 2.0f, 0.1f);
  Walk result = walk(w, agent, goal, 0.05f, 3.0);
  EXPECT_TRUE(result.reached);

  // Teleported by other code back behind the wall: it walks round again.
  agent.transform().position({-5.0f, 0.0f, -4.0f});
  w.frame();
  EXPECT_GT(agent.remainingDistance(), 20.0f);
  EXPECT_FALSE(agent.Warp({60.0f, 0.0f, 0.0f}));
}

TEST(NavAgent, TimeScaleZeroHoldsIt) {
  World w;
  w.load("room");
  NavAgent& agent = w.agent({-8.0f, 0.0f, -4.0f});
  ASSERT_TRUE(agent.SetDestination({8.0f, 0.0f, -4.0f}));
  w.frame(10);
  w.engine.timeScale(0);
  glm::vec3 at = agent.transform().position();
  w.frame(30);
  EXPECT_EQ(agent.transform().position(), at);
}

TEST(NavAgent, IsDrivenThroughTheMemberModelByName) {
  World w;
  w.load("room");
  auto& o = w.scene().createObject("Chaser");
  o.transform().position({-8.0f, 0.0f, -4.0f});
  const engine::reflect::Type* type = engine::reflect::Registry::instance().findByName("NavAgent");
  ASSERT_NE(type, nullptr);
  engine::Component* c = o.addComponent(*type);
  ASSERT_NE(c, nullptr);
  auto self = engine::reflect::Value::ref(c);
  type->instanceMember("speed").write(self, engine::reflect::Value::of(5.0f));
  type->instanceMember("stoppingDistance").write(self, engine::reflect::Value::of(0.5f));

  auto goal = engine::reflect::Value::copyOf(glm::vec3(8.0f, 0.0f, -4.0f));
  EXPECT_EQ(o.sendMessage("SetDestination", &goal), 1);
  w.frame(90);
  auto* agent = static_cast<NavAgent*>(c);
  EXPECT_NEAR(glm::length(agent->velocity()), 5.0f, 0.05f);
  EXPECT_EQ(o.sendMessage("Stop"), 1);
  EXPECT_TRUE(type->instanceMember("isStopped").read(self).toBool().value_or(false));
  type->instanceMember("isStopped").write(self, engine::reflect::Value::of(false));
  w.frame(240);
  EXPECT_LT(flatDistance(agent->transform().position(), {8.0f, 0.0f, -4.0f}), 0.55f);
}

}  // namespace

namespace {

// Sets its agent's destination to a target's position every frame, the way a chaser does.
class Chase : public engine::Behaviour {
 public:
  engine::Handle<NavAgent> agent;
  engine::Handle<engine::Transform> target;
  int found = 0;

 protected:
  void onFrame() override {
    if (agent && target && agent->SetDestination(target->position())) ++found;
  }
};

const bool registered = [] {
  engine::reflect::Class<Chase>("NavTestChase").base<engine::Behaviour>();
  return true;
}();

TEST(NavAgent, ChasesAMovingTargetAroundTheWallWithADestinationSetEachFrame) {
  World w;
  w.load("room");
  NavAgent& agent = w.agent({-5.0f, 0.0f, -4.0f});
  agent.speed = 5.0f;
  agent.stoppingDistance = 0.5f;
  auto& runner = w.scene().createObject("Runner");
  runner.transform().position({-6.0f, 1.0f, 5.0f});  // the centre of a body, a metre up
  auto* chase = w.scene().createObject("Chaser").addComponent<Chase>();
  chase->agent = &agent;
  chase->target = &runner.transform();

  bool caught = false;
  for (int i = 0; i < 60 * 15 && !caught; ++i) {
    // The runner walks slowly away along the far side of the wall.
    runner.transform().position(runner.transform().position() + glm::vec3(0.01f, 0.0f, 0.0f));
    w.frame();
    caught = flatDistance(agent.transform().position(), runner.transform().position()) < 0.6f;
  }
  EXPECT_TRUE(caught);
  EXPECT_GT(agent.transform().position().z, 0.0f);
  EXPECT_GT(chase->found, 0);
}

}  // namespace
