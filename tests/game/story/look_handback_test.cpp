// After a look-at gives the view back, walking goes where the player looks: the body takes the
// view's yaw in the frame of the hand-back and the camera keeps only its pitch.
#include <gtest/gtest.h>

#include <cmath>

#include "game/player/liat.h"
#include "game/player/player.h"
#include "tests/game/story/story_world.h"

namespace {

using storytest::StoryWorld;

glm::vec2 flat(const glm::vec3& v) { return glm::normalize(glm::vec2(v.x, v.z)); }
float degreesBetween(glm::vec2 a, glm::vec2 b) {
  return glm::degrees(std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f)));
}

// Walks with the stick pushed forward for a while; the direction walked, on the ground.
glm::vec2 walk(StoryWorld& w, double seconds = 0.5) {
  const glm::vec3 from = w.object("Player").transform().position();
  w.devices.stick({0, 1});
  w.frame(StoryWorld::framesFor(seconds));
  w.devices.stick({0, 0});
  w.frame();
  return flat(w.object("Player").transform().position() - from);
}

TEST(LookHandBack, AfterALookAtTheStickWalksWhereTheViewLooks) {
  struct Case {
    float bearing;    // of the look-at's target from the player, degrees to the right
    float elevation;  // metres above the eye
  };
  for (const Case c : {Case{90, 0}, Case{-90, -0.8f}, Case{150, 0.5f}}) {
    StoryWorld w("gudang");
    engine::Transform& camera = w.object("Player/Camera").transform();
    engine::Transform& body = w.object("Player").transform();
    engine::SceneObject& mark = w.engine.activeScene()->createObject("Tanda");
    const float a = glm::radians(c.bearing);
    mark.transform().position(camera.position() +
                              glm::vec3(3 * std::sin(a), c.elevation, 3 * std::cos(a)));
    engine::SceneObject& holder = w.engine.activeScene()->createObject("Penoleh");
    liat* turner = holder.addComponent<liat>();
    turner->target = &mark.transform();
    turner->playercam = &camera;

    turner->playerliat = true;
    w.frame(StoryWorld::framesFor(3));
    ASSERT_FALSE(w.component<player>("Player/Camera").enabled());
    const glm::vec3 view = camera.forward();
    ASSERT_LT(degreesBetween(flat(view), flat(mark.transform().position() - camera.position())),
              0.5f)
        << c.bearing;

    turner->playergaliat = true;
    w.frame();
    // In the frame of the hand-back: the view has not moved, the body faces along it, and the
    // camera holds no yaw of its own.
    EXPECT_TRUE(w.component<player>("Player/Camera").enabled());
    EXPECT_NEAR(glm::length(camera.forward() - view), 0, 1e-3f) << c.bearing;
    EXPECT_LT(degreesBetween(flat(body.forward()), flat(view)), 0.1f) << c.bearing;
    const glm::vec3 local = camera.localRotation() * glm::vec3(0, 0, 1);
    EXPECT_NEAR(local.x, 0, 1e-3f) << c.bearing;

    EXPECT_LT(degreesBetween(walk(w), flat(view)), 1.0f) << c.bearing;
  }
}

TEST(LookHandBack, AfterTheLetterTheStickWalksTowardsTheNoodlesItLookedAt) {
  StoryWorld w("kamar");
  engine::Transform& camera = w.object("Player/Camera").transform();
  w.aim("Surat");
  w.click();
  w.frame(StoryWorld::framesFor(5) + 2);  // the letter's 5 seconds, and the hand-back
  ASSERT_TRUE(w.component<player>("Player/Camera").enabled());
  const glm::vec2 view = flat(camera.forward());
  EXPECT_LT(degreesBetween(view, flat(w.object("Mi").transform().position() - camera.position())),
            2.0f);
  // A short walk: the noodles stand 1.5 m away, and walking into them would slide along them.
  EXPECT_LT(degreesBetween(walk(w, 0.2), view), 1.0f);
}

}  // namespace
