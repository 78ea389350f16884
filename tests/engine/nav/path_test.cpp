// The navigation service's path query from outside an agent: the corners of the way through the
// test room's gap, and no way where the mesh does not join the two ends.
#include <gtest/gtest.h>

#include <vector>

#include "nav_fixture.h"

using navtest::box;
using navtest::World;

namespace {

TEST(NavPath, TheWayRoundAWallGoesThroughItsGapWithBothEndsIncluded) {
  World w;
  w.load("room");
  std::vector<glm::vec3> corners;
  ASSERT_TRUE(w.nav.findPath({-5, 0, -5}, {-5, 0, 5}, 0.5f, 1.0f, corners));
  ASSERT_GE(corners.size(), 4u) << "start, the gap's two sides, end";
  EXPECT_NEAR(corners.front().x, -5, 0.05f);
  EXPECT_NEAR(corners.front().z, -5, 0.05f);
  EXPECT_NEAR(corners.back().x, -5, 0.05f);
  EXPECT_NEAR(corners.back().z, 5, 0.05f);
  bool throughTheGap = false;
  for (std::size_t i = 1; i < corners.size(); ++i) {
    const glm::vec3 a = corners[i - 1], b = corners[i];
    if ((a.z < 0) != (b.z < 0)) {
      const float x = a.x + (b.x - a.x) * (0 - a.z) / (b.z - a.z);
      throughTheGap = x > 6 && x < 8;
    }
  }
  EXPECT_TRUE(throughTheGap);

  // Both ends on one side: a straight way.
  ASSERT_TRUE(w.nav.findPath({-5, 0, -5}, {5, 0, -5}, 0.5f, 1.0f, corners));
  EXPECT_EQ(corners.size(), 2u);
}

TEST(NavPath, NoWayWhereTheMeshDoesNotJoinTheEnds) {
  World w;
  w.source.scenes["islands"] = [](engine::Scene& s) {
    box(s, "Here", {0, -0.1f, 0}, {6, 0.2f, 6});
    box(s, "There", {20, -0.1f, 0}, {6, 0.2f, 6});
  };
  std::vector<glm::vec3> corners{{1, 2, 3}};
  EXPECT_FALSE(w.nav.findPath({0, 0, 0}, {20, 0, 0}, 0.5f, 1.0f, corners)) << "no mesh yet";
  EXPECT_TRUE(corners.empty());
  w.load("islands");
  EXPECT_FALSE(w.nav.findPath({0, 0, 0}, {20, 0, 0}, 0.5f, 1.0f, corners)) << "another island";
  EXPECT_TRUE(corners.empty());
  EXPECT_FALSE(w.nav.findPath({0, 0, 0}, {10, 0, 0}, 0.5f, 1.0f, corners)) << "an end off the mesh";
  EXPECT_TRUE(w.nav.findPath({-2, 0, -2}, {2, 0, 2}, 0.5f, 1.0f, corners));
}

}  // namespace
