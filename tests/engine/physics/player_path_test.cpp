// The player's walk through the furnished house of the benchmarks, frame by frame, against the
// path recorded from the controller as it first stood: faster collision code must move the player
// the same way (within a millimetre at every frame), whatever it does inside.
//
// To record the path anew (only when the movement is meant to change), run this test with
// LAMPLIGHT_RECORD_PLAYER_PATH=1; it writes the fixture and skips.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <glm/glm.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "bench/physics/house.h"

namespace {

const std::string fixture = std::string(LAMPLIGHT_FIXTURES) + "/physics/player_path.txt";
constexpr int frames = 900;  // four turns of the circle, into walls, furniture and a trigger volume

// The walk as the frame loop runs it: physics frame work, then the player's step.
std::vector<glm::vec3> walk() {
  housebench::EmptySource source;
  engine::Engine e;
  e.setSceneSource(&source);
  housebench::House house(e, true);
  auto* walker = house.controller->object().addComponent<housebench::Walker>();
  walker->house = &house;
  std::vector<glm::vec3> path;
  for (int i = 0; i < frames; ++i) {
    e.step(1.0 / 60);
    path.push_back(house.controller->transform().position());
  }
  return path;
}

TEST(PlayerPath, FollowsTheRecordedPathInTheFurnishedHouse) {
  const std::vector<glm::vec3> path = walk();
  ASSERT_EQ(path.size(), static_cast<std::size_t>(frames));
  if (std::getenv("LAMPLIGHT_RECORD_PLAYER_PATH")) {
    std::ofstream out(fixture, std::ios::trunc);
    out.precision(9);
    for (const glm::vec3& p : path) out << p.x << ' ' << p.y << ' ' << p.z << '\n';
    GTEST_SKIP() << "recorded " << fixture;
  }
  std::ifstream in(fixture);
  ASSERT_TRUE(in) << "no recorded path at " << fixture;
  std::vector<glm::vec3> recorded;
  for (glm::vec3 p; in >> p.x >> p.y >> p.z;) recorded.push_back(p);
  ASSERT_EQ(recorded.size(), path.size());
  float worst = 0;
  int worstFrame = -1;
  for (std::size_t i = 0; i < path.size(); ++i) {
    const float d = glm::distance(path[i], recorded[i]);
    if (d > worst) {
      worst = d;
      worstFrame = static_cast<int>(i);
    }
  }
  EXPECT_LE(worst, 1e-3f) << "frame " << worstFrame << " is " << worst * 1000 << " mm off the recorded path";
  // The walk must go somewhere and be stopped or turned by what it meets, or the comparison
  // shows little: a free step is 4 m/s for a frame.
  float travelled = 0;
  int hindered = 0;
  for (std::size_t i = 1; i < path.size(); ++i) {
    const float step = glm::distance(path[i], path[i - 1]);
    travelled += step;
    if (step < 0.9f * 4.0f / 60) ++hindered;
  }
  EXPECT_GT(travelled, 20.0f);
  EXPECT_GT(hindered, 50);
}

}  // namespace
