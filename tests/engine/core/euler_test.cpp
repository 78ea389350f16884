// Euler angles to rotations: fromEuler works out sines and cosines itself, four angles side by
// side, so it is held here to the rotations it stands for and to its own batches.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <random>
#include <vector>

#include "engine/core/transform.h"

namespace {

// The same rotation in double precision: yaw * pitch * roll, each turn about its axis, with the
// angle reduced exactly below a turn first.
glm::dquat reference(const glm::vec3& degrees) {
  auto turn = [](float d, const glm::dvec3& axis) {
    const double reduced = std::fmod(static_cast<double>(d), 720.0);  // a half-angle's turn
    return glm::angleAxis(glm::radians(reduced), axis);
  };
  return turn(degrees.y, {0, 1, 0}) * turn(degrees.x, {1, 0, 0}) * turn(degrees.z, {0, 0, 1});
}

double largestError(const glm::quat& q, const glm::dquat& r) {
  return std::max(
      {std::fabs(q.w - r.w), std::fabs(q.x - r.x), std::fabs(q.y - r.y), std::fabs(q.z - r.z)});
}

bool sameBits(const glm::quat& a, const glm::quat& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(FromEuler, GivesTheRotationOfTheAnglesToNearTheLastPlace) {
  const glm::vec3 cases[] = {
      {0, 0, 0},          {10, 20, 30},       {-10, -20, -30},     {45, 270, 90},
      {89.999f, 0, 0},    {0, 135, 0},        {0, 0, -225},        {359.9f, 0.001f, 1e-20f},
      {720, -1080, 1e4f}, {0, 12345.678f, 0}, {0, -987654.25f, 0}, {3e7f, 0, 0},
      {0, 0, 1e9f},       {0, -4e15f, 7},
  };
  for (const glm::vec3& c : cases)
    EXPECT_LE(largestError(engine::fromEuler(c), reference(c)), 3e-7)
        << c.x << ", " << c.y << ", " << c.z;

  // And all over the range a scene or an animation uses.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> angle(-2000, 2000);
  double worst = 0;
  for (int i = 0; i < 20000; ++i) {
    const glm::vec3 e{angle(random), angle(random), angle(random)};
    worst = std::max(worst, largestError(engine::fromEuler(e), reference(e)));
  }
  EXPECT_LE(worst, 3e-7);
}

TEST(FromEuler, WholeHalfTurnsGiveExactComponents) {
  struct Case {
    glm::vec3 degrees;
    glm::quat expected;  // w, x, y, z
  };
  const Case cases[] = {
      {{0, 180, 0}, {0, 0, 1, 0}}, {{0, -180, 0}, {0, 0, -1, 0}}, {{0, 360, 0}, {-1, 0, 0, 0}},
      {{180, 0, 0}, {0, 1, 0, 0}}, {{0, 0, 540}, {0, 0, 0, -1}},  {{0, 0, 0}, {1, 0, 0, 0}},
      {{0, 720, 0}, {1, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const glm::quat q = engine::fromEuler(c.degrees);
    EXPECT_EQ(q.w, c.expected.w) << c.degrees.x << ", " << c.degrees.y << ", " << c.degrees.z;
    EXPECT_EQ(q.x, c.expected.x) << c.degrees.x << ", " << c.degrees.y << ", " << c.degrees.z;
    EXPECT_EQ(q.y, c.expected.y) << c.degrees.x << ", " << c.degrees.y << ", " << c.degrees.z;
    EXPECT_EQ(q.z, c.expected.z) << c.degrees.x << ", " << c.degrees.y << ", " << c.degrees.z;
  }
}

TEST(FromEuler, AnAngleThatIsNotANumberGivesNoNumberRatherThanARotation) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  for (const glm::vec3& e : {glm::vec3{nan, 0, 0}, glm::vec3{0, inf, 0}, glm::vec3{0, 0, -inf}}) {
    const glm::quat q = engine::fromEuler(e);
    EXPECT_TRUE(std::isnan(q.w)) << e.x << ", " << e.y << ", " << e.z;
  }
}

TEST(FromEuler, ABatchGivesWhatEachAngleGivesAloneToTheBit) {
  std::mt19937 random(11);
  std::uniform_real_distribution<float> angle(-720, 720);
  std::vector<glm::vec3> angles;
  for (int i = 0; i < 11; ++i) {
    glm::vec3 e{angle(random), angle(random), angle(random)};
    if (i % 3 == 0) e.x = 0;  // groups with axes that nothing turns
    if (i % 2 == 0) e.z = 0;
    if (i == 4) e = {-0.0f, 0, 0};
    if (i == 7) e = {0, std::numeric_limits<float>::quiet_NaN(), 0};
    angles.push_back(e);
  }
  // Every count from none to more than two groups of four, so that every tail is met.
  for (std::size_t count = 0; count <= angles.size(); ++count) {
    std::vector<glm::quat> out(count + 1, glm::quat(9, 9, 9, 9));
    engine::fromEuler(angles.data(), out.data(), count);
    for (std::size_t i = 0; i < count; ++i)
      EXPECT_TRUE(sameBits(out[i], engine::fromEuler(angles[i]))) << "count " << count << ", " << i;
    EXPECT_TRUE(sameBits(out[count], glm::quat(9, 9, 9, 9))) << "written past the end, " << count;
  }
}

}  // namespace
