// What the navigation mesh makes of scene geometry: box tops, solid insides, obstacles, slopes,
// open surfaces, per-scene settings and rebuilds on scene loads.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/scene_object.h"
#include "nav_fixture.h"

using engine::nav::NavAgent;
using navtest::box;
using navtest::World;

namespace {

// Whether the mesh has a point within 0.15 m across and 0.3 m up or down of `p`.
bool walkableAt(World& w, glm::vec3 p) {
  // The point found is discarded; success alone answers the question. The small search range keeps
  // a neighbouring surface from counting, such as a pillar's top 3 m above the queried floor.
  glm::vec3 on;
  return w.nav.nearestPoint(p, 0.15f, 0.3f, on);
}

TEST(NavMesh, BoxTopsAreWalkableButNotTheirInsidesNorObstacles) {
  World w;
  w.source.scenes["blocks"] = [](engine::Scene& s) {
    box(s, "Floor", {0.0f, -0.1f, 0.0f}, {20.0f, 0.2f, 15.0f});
    box(s, "Step", {-6.0f, 0.15f, 0.0f}, {3.0f, 0.3f, 3.0f});
    // Same size and height as the step, so the obstacle flag alone accounts for the different
    // result on its top.
    box(s, "LowObstacle", {-1.0f, 0.15f, 0.0f}, {3.0f, 0.3f, 3.0f}, true);
    box(s, "Pillar", {4.0f, 1.5f, 0.0f}, {3.0f, 3.0f, 3.0f});
    // Mirrored by a negative scale: its faces must still point outwards.
    auto& mirrored = box(s, "Mirrored", {4.0f, 0.25f, 5.0f}, {3.0f, 0.5f, 3.0f});
    // Scaling one axis by -1 reverses the winding of the triangles, which would turn the top face
    // downwards if it were not corrected.
    mirrored.transform().localScale({-1.0f, 1.0f, 1.0f});
  };
  w.load("blocks");
  ASSERT_TRUE(w.nav.hasMesh());
  struct Case {
    const char* what;
    glm::vec3 point;
    bool walkable;
  };
  // The obstacle's side is at z = 1.5, so z = 1.55 is 0.05 m away from it. With the 0.15 m search
  // the query reaches z = 1.70, so the mesh has to keep more than 0.2 m clear of the obstacle for
  // this case to hold.
  for (Case c :
       {Case{"the floor", {-6.0f, 0.0f, 5.0f}, true},
        Case{"the top of a step", {-6.0f, 0.3f, 0.0f}, true},
        Case{"the top of an obstacle", {-1.0f, 0.3f, 0.0f}, false},
        Case{"the floor beside an obstacle, within the agent radius", {-1.0f, 0.0f, 1.55f}, false},
        Case{"the floor inside a solid pillar", {4.0f, 0.0f, 0.0f}, false},
        Case{"the top of the pillar", {4.0f, 3.0f, 0.0f}, true},
        Case{"the top of a mirrored box", {4.0f, 0.5f, 5.0f}, true}}) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(walkableAt(w, c.point), c.walkable);
  }
}

TEST(NavMesh, RampsAreWalkedUpWhereTheSlopeAllowsIt) {
  struct Case {
    float degrees;
    bool reachable;
  };
  for (Case c : {Case{20.0f, true}, Case{60.0f, false}}) {
    SCOPED_TRACE(c.degrees);
    World w;
    w.source.scenes["ramp"] = [c](engine::Scene& s) {
      box(s, "Floor", {0.0f, -0.1f, 0.0f}, {20.0f, 0.2f, 15.0f});
      box(s, "Platform", {0.0f, 1.0f, 5.0f}, {6.0f, 2.0f, 4.0f});
      // A plank rising towards +Z onto the platform's edge at z = 3, y = 2.
      const float run = 2.0f / std::tan(glm::radians(c.degrees));
      // The slope's length for a rise of 2 m, plus 0.4 m so that the plank overlaps the floor and
      // the platform by about 0.2 m at its ends. At 20 degrees run is about 5.5 and length about
      // 6.25; at 60 degrees they are about 1.15 and 2.71.
      const float length = std::sqrt(run * run + 4.0f) + 0.4f;
      // The centre is lowered by half the plank's thickness to bring its top, not its middle,
      // close to the line from floor to platform edge. The negative pitch raises the +Z end.
      box(s, "Ramp", {0.0f, 1.0f - 0.05f, 3.0f - run * 0.5f}, {2.0f, 0.1f, length}, false,
          {-c.degrees, 0.0f, 0.0f});
    };
    w.load("ramp");
    NavAgent& agent = w.agent({0.0f, 0.0f, -5.0f});
    EXPECT_EQ(agent.SetDestination({0.0f, 2.0f, 5.0f}), c.reachable);
  }
}

TEST(NavMesh, OpenSurfacesCountFromEitherSideAndBadIndicesAreLeftOut) {
  struct Case {
    const char* what;
    std::vector<int> triangles;
    bool walkable;
  };
  for (const Case& c : {Case{"wound one way", {0, 1, 2, 0, 2, 3}, true},
                        Case{"wound the other way", {0, 2, 1, 0, 3, 2}, true},
                        Case{"an index past the vertices", {0, 1, 2, 0, 2, 4}, false},
                        Case{"an incomplete triangle", {0, 1, 2, 0}, false}}) {
    SCOPED_TRACE(c.what);
    World w;
    w.source.scenes["plate"] = [&c](engine::Scene& s) {
      auto& plate = s.createObject("Plate");
      plate.transform().localPosition({2.0f, 1.0f, 0.0f});
      auto* surface = plate.addComponent<engine::nav::NavSurface>();
      // An 8 x 8 m plate, at y = 1 in the world through its object. Triangle 0, 1, 2 has its
      // normal along +Y and 0, 2, 1 along -Y, and both must count. The valid indices are 0 to 3,
      // so one 4 drops the whole surface, including its good first triangle.
      surface->vertices = {{-4, 0, -4}, {-4, 0, 4}, {4, 0, 4}, {4, 0, -4}};
      surface->triangles = c.triangles;
    };
    engine::log::Capture log;
    w.load("plate");
    EXPECT_EQ(walkableAt(w, {2.0f, 1.0f, 0.0f}), c.walkable);
    EXPECT_EQ(
        log.count(
            "Plate (NavSurface): triangles must be three indices each, below the vertex count (4); "
            "its mesh is left out of the navigation mesh"),
        c.walkable ? 0 : 1);
  }
}

TEST(NavMesh, SceneSettingsDecideWhichGapsAnAgentFitsThrough) {
  struct Case {
    float agentRadius;
    bool through;
  };
  // The gap from x = 6 to x = 8 is 2 m wide. A radius of 0.4 needs 0.8 m and fits, while 1.1 needs
  // 2.2 m and does not. The floor on both sides still gives a mesh, so the failure comes from the
  // path.
  for (Case c : {Case{0.4f, true}, Case{1.1f, false}}) {
    SCOPED_TRACE(c.agentRadius);
    World w;
    w.source.scenes["wide"] = [c](engine::Scene& s) {
      navtest::room(s);
      s.createObject("Navigation").addComponent<engine::nav::NavMeshSettings>()->agentRadius =
          c.agentRadius;
    };
    w.load("wide");
    ASSERT_TRUE(w.nav.hasMesh());
    NavAgent& agent = w.agent({-5.0f, 0.0f, -4.0f});
    EXPECT_EQ(agent.SetDestination({-5.0f, 0.0f, 4.0f}), c.through);
  }
}

TEST(NavMesh, InputThatCannotBeBuiltWithLeavesNoMeshAndSaysWhy) {
  struct Case {
    const char* what;
    float cellSize;
    float floorX;
    std::string message;
  };
  const Case cases[] = {
      {"no cell size", 0.0f, 0.0f,
       "navigation mesh of scene \"room\" not built: cellSize must be between 0.01 and 2 metres"},
      {"a position that is not a number", 0.2f, NAN,
       "navigation mesh of scene \"room\" not built: the geometry has a coordinate that is not a "
       "finite number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World w;
    engine::nav::BuildSettings settings;
    settings.cellSize = c.cellSize;
    w.nav.settings(settings);
    w.source.scenes["room"] = [&c](engine::Scene& s) {
      navtest::room(s);
      // With floorX = 0 this is where room() already put the floor, so the first case fails by its
      // cell size alone.
      s.find("Floor")->transform().localPosition({c.floorX, -0.1f, 0.0f});
    };
    engine::log::Capture log;
    w.load("room");
    EXPECT_FALSE(w.nav.hasMesh());
    EXPECT_EQ(log.count(c.message), 1);
  }
}

TEST(NavMesh, EachSceneLoadBuildsTheMeshOfTheNewScene) {
  World w;
  w.source.scenes["yard"] = [](engine::Scene& s) {
    // The yard spans x = 45 to 55 and the room x = -10 to 10. They share no ground, so a point
    // left from the old mesh would show up.
    box(s, "Yard", {50.0f, -0.1f, 0.0f}, {10.0f, 0.2f, 10.0f});
  };
  w.load("room");
  const long long first = w.nav.generation();
  EXPECT_TRUE(walkableAt(w, {-5.0f, 0.0f, -4.0f}));
  EXPECT_FALSE(walkableAt(w, {50.0f, 0.0f, 0.0f}));
  w.load("yard");
  EXPECT_GT(w.nav.generation(), first);
  EXPECT_FALSE(walkableAt(w, {-5.0f, 0.0f, -4.0f}));
  EXPECT_TRUE(walkableAt(w, {50.0f, 0.0f, 0.0f}));
  NavAgent& agent = w.agent({48.0f, 0.0f, 0.0f});
  EXPECT_TRUE(agent.SetDestination({52.0f, 0.0f, 2.0f}));
}

TEST(NavMesh, AttachingTwiceGivesTheSameServiceAndEnginesDoNotShareIt) {
  World a;
  // World has already attached the service in its constructor, so this second call must return the
  // existing one.
  EXPECT_EQ(&engine::nav::attach(a.engine), &a.nav);
  {
    World b;
    EXPECT_NE(&b.nav, &a.nav);
    EXPECT_EQ(b.engine.service<engine::nav::NavService>(), &b.nav);
  }
  // The other engine is gone by now, and its end must not have taken this engine's service with
  // it.
  EXPECT_EQ(a.engine.service<engine::nav::NavService>(), &a.nav);
  engine::Engine bare;
  // Looking a service up does not create it; an engine without attach() gives null.
  EXPECT_EQ(bare.service<engine::nav::NavService>(), nullptr);
}

}  // namespace
