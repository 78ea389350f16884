// The look-at turner: eased turns of its own object and of the player's camera, the player's
// look switched off while it holds the camera and given back on request.
#include "game/player/liat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/scene_object.h"
#include "game/player/player.h"
#include "tests/engine/core/core_fixture.h"

namespace {

// Degrees between a transform's rotation and the rotation that looks at `target` from it.
float remainingDegrees(const engine::Transform& t, const glm::vec3& target) {
  const glm::quat goal = engine::lookRotation(glm::normalize(target - t.position()));
  return glm::degrees(glm::angle(glm::inverse(t.rotation()) * goal));
}

struct LookScene : coretest::World {
  engine::SceneObject* camera = nullptr;
  engine::SceneObject* statue = nullptr;
  engine::SceneObject* clock = nullptr;
  player* look = nullptr;
  liat* turner = nullptr;

  LookScene() {
    source.scenes["look"] = [this](engine::Scene& s) {
      camera = &s.createObject("Camera");
      look = camera->addComponent<player>();
      clock = &s.createObject("Clock");
      clock->transform().position({10, 0, 0});  // 90 degrees to the right of both lookers
      statue = &s.createObject("Statue");
      statue->transform().position({0, 0, -5});
      statue->transform().rotation(engine::lookRotation({0, 0, 1}));
      turner = statue->addComponent<liat>();
      turner->target = &clock->transform();
      turner->playercam = &camera->transform();
    };
    start("look");
  }
};

TEST(Liat, TheCameraClosesFivePercentOfTheRemainingTurnEachFrame) {
  LookScene w;
  const glm::vec3 target = w.clock->transform().position();
  const float start = remainingDegrees(w.camera->transform(), target);
  const glm::quat statueBefore = w.statue->transform().rotation();
  ASSERT_NEAR(start, 90, 1e-3);
  w.turner->playerliat = true;
  w.frame();
  EXPECT_NEAR(remainingDegrees(w.camera->transform(), target), start * 0.95f, 1e-2);
  EXPECT_FALSE(w.look->enabled());
  w.frame(59);  // a second at 60 frames per second in all
  EXPECT_NEAR(remainingDegrees(w.camera->transform(), target), start * std::pow(0.95f, 60.0f),
              1e-2);
  EXPECT_NEAR(remainingDegrees(w.camera->transform(), target) / start, 0.05, 0.005);
  // The statue was not asked to turn.
  EXPECT_EQ(w.statue->transform().rotation(), statueBefore);
  EXPECT_FALSE(w.look->enabled());
}

TEST(Liat, ObjectAndCameraTurnInTheSameFrameEachTowardsTheTarget) {
  LookScene w;
  const glm::vec3 target = w.clock->transform().position();
  const glm::quat statueBefore = w.statue->transform().rotation();
  const float statueStart = remainingDegrees(w.statue->transform(), target);
  const float cameraStart = remainingDegrees(w.camera->transform(), target);
  w.turner->ngeliat = true;
  w.turner->playerliat = true;
  w.frame();
  EXPECT_NEAR(remainingDegrees(w.statue->transform(), target), statueStart * 0.95f, 1e-2);
  EXPECT_NEAR(remainingDegrees(w.camera->transform(), target), cameraStart * 0.95f, 1e-2);
  EXPECT_NE(w.statue->transform().rotation(), statueBefore);
}

TEST(Liat, GivingTheLookBackEnablesThePlayerOnceAndEndsTheCameraTurn) {
  LookScene w;
  w.turner->playerliat = true;
  w.frame(3);
  ASSERT_FALSE(w.look->enabled());
  w.turner->playergaliat = true;
  w.frame();
  EXPECT_TRUE(w.look->enabled());
  EXPECT_FALSE(w.turner->playerliat);
  EXPECT_FALSE(w.turner->playergaliat);
  const glm::quat held = w.camera->transform().rotation();
  w.frame(5);
  EXPECT_EQ(w.camera->transform().rotation(), held);

  // Asked while no look request runs, it still enables the look, once: a story sequence that
  // switches the look off afterwards keeps it off.
  w.look->enabled(false);
  w.turner->playergaliat = true;
  w.frame();
  EXPECT_TRUE(w.look->enabled());
  w.look->enabled(false);
  w.frame(3);
  EXPECT_FALSE(w.look->enabled());
}

TEST(Liat, ADisabledTurnerDoesNothingWhateverItsFlags) {
  LookScene w;
  const glm::quat camera = w.camera->transform().rotation();
  const glm::quat statue = w.statue->transform().rotation();
  w.turner->enabled(false);
  w.turner->ngeliat = w.turner->playerliat = w.turner->playergaliat = true;
  w.look->enabled(false);
  w.frame(10);
  EXPECT_EQ(w.camera->transform().rotation(), camera);
  EXPECT_EQ(w.statue->transform().rotation(), statue);
  EXPECT_FALSE(w.look->enabled());
  EXPECT_TRUE(w.turner->playergaliat);
}

TEST(Liat, ATargetOnTheTurnedObjectLeavesItsRotationAlone) {
  LookScene w;
  w.turner->target = &w.statue->transform();
  w.turner->ngeliat = true;
  const glm::quat before = w.statue->transform().rotation();
  w.frame(3);
  const glm::quat after = w.statue->transform().rotation();
  EXPECT_FALSE(std::isnan(after.w));
  EXPECT_EQ(after, before);
}

TEST(Liat, AMissingTargetOrCameraIsSkipped) {
  LookScene w;
  w.turner->playercam = nullptr;
  w.turner->playerliat = true;
  w.frame();
  EXPECT_FALSE(w.look->enabled());  // the look is still held
  w.clock->destroy();
  w.turner->ngeliat = true;
  w.frame(2);
  EXPECT_FALSE(w.turner->target);
  EXPECT_FALSE(std::isnan(w.statue->transform().rotation().w));
}

}  // namespace
