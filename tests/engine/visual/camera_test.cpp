/*
 * Checks the camera's mapping between world and screen, the choice of the main camera, and writing
 * camera and light fields by name. Screen points are in pixels from the bottom left, with z as the
 * depth along the view, negative behind the camera. Each test builds its own engine with an empty
 * scene and a chosen screen size, adds cameras at given poses, and compares projections with
 * values worked out by hand or with the inverse mapping.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/scene_source.h"
#include "engine/visual/camera.h"
#include "engine/visual/light.h"

namespace {

// Lets a scene load succeed with nothing in it, so that a test's scene holds just what the test
// adds. Templates are refused with a null result and an error text.
class EmptyScenes : public engine::SceneSource {
 public:
  bool buildScene(engine::Engine&, const std::string&, engine::Scene&, std::string&) override { return true; }
  engine::SceneObject* buildTemplate(engine::Engine&, const std::string&, engine::Scene&, std::string& e) override {
    e = "none";
    return nullptr;
  }
};

struct View {
  // Declared before the engine, which is given a pointer to it, so that it is destroyed after the
  // engine.
  EmptyScenes source;
  engine::Engine engine;
  View(int width = 800, int height = 600) {
    engine::log::setConsole(false);
    engine.screen() = {width, height};
    engine.setSceneSource(&source);
    engine.loadScene("v");
    engine.step(1.0 / 60);
  }
  engine::Camera& camera(const std::string& name, glm::vec3 at = {0, 0, 0}, glm::vec3 euler = {0, 0, 0}) {
    auto& o = engine.activeScene()->createObject(name);
    o.transform().position(at);
    o.transform().eulerAngles(euler);
    return *o.addComponent<engine::Camera>();
  }
};

struct PoseCase {
  glm::vec3 at, euler;
};

// A point straight ahead lands on the screen's centre at its distance, whatever the pose.
TEST(Camera, PointStraightAheadProjectsToTheScreenCentre) {
  // The poses include a pitch of 89 degrees, close to straight up or down, and one with roll,
  // where a mistake in rotation order would show.
  const PoseCase poses[] = {{{0, 0, 0}, {0, 0, 0}}, {{3, -2, 7}, {0, 90, 0}}, {{1, 1, 1}, {-30, 45, 0}},
                            {{0, 5, 0}, {89, 0, 0}}, {{0, 0, 0}, {10, 200, 15}}};
  for (const auto& p : poses) {
    View v;
    auto& cam = v.camera("Cam", p.at, p.euler);
    glm::vec3 ahead = cam.transform().position() + cam.transform().forward() * 12.0f;
    glm::vec3 s = cam.worldToScreenPoint(ahead);
    EXPECT_NEAR(s.x, 400, 1e-2) << p.euler.x << "," << p.euler.y;
    EXPECT_NEAR(s.y, 300, 1e-2) << p.euler.x << "," << p.euler.y;
    EXPECT_NEAR(s.z, 12, 1e-3);
  }
}

// With a 90° vertical field of view, a point at 45° up reaches the top edge; on a 2:1 screen a
// point as far right as it is ahead, times the aspect, reaches the right edge. Right is +X.
TEST(Camera, FieldOfViewAndAspectSetTheScreenEdges) {
  View v(1000, 500);
  auto& cam = v.camera("Cam");
  cam.fieldOfView = 90;
  EXPECT_FLOAT_EQ(cam.aspect(), 2);
  // At depth 10 a 90 degree view reaches 10 up and, with aspect 2, 20 to the side. So (-10, -5) is
  // halfway to the left and bottom edges: x = 500 - 250 = 250, y = 250 - 125 = 125.
  glm::vec3 top = cam.worldToScreenPoint({0, 10, 10});
  EXPECT_NEAR(top.x, 500, 1e-3);
  EXPECT_NEAR(top.y, 500, 1e-3);
  glm::vec3 right = cam.worldToScreenPoint({20, 0, 10});
  EXPECT_NEAR(right.x, 1000, 1e-3);
  glm::vec3 leftLow = cam.worldToScreenPoint({-10, -5, 10});
  EXPECT_NEAR(leftLow.x, 250, 1e-3);
  EXPECT_NEAR(leftLow.y, 125, 1e-3);
  EXPECT_LT(cam.worldToScreenPoint({0, 0, -3}).z, 0);  // behind
}

TEST(Camera, ScreenPointsAndRaysRoundTrip) {
  View v;
  auto& cam = v.camera("Cam", {2, 1, -4}, {15, -40, 0});
  cam.fieldOfView = 64;
  const glm::vec3 points[] = {{0, 0, 1}, {800, 600, 50}, {123, 456, 7.5f}, {400, 300, 0.5f}};
  for (glm::vec3 p : points) {
    glm::vec3 world = cam.screenToWorldPoint(p);
    glm::vec3 back = cam.worldToScreenPoint(world);
    EXPECT_NEAR(back.x, p.x, 1e-2);
    EXPECT_NEAR(back.y, p.y, 1e-2);
    EXPECT_NEAR(back.z, p.z, 1e-3);
    engine::Ray ray = cam.screenPointToRay({p.x, p.y});
    EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5);
    // The depth in p.z is not the distance along the ray except at the screen's centre, so the
    // real distance from the ray's origin is used. This works because the direction has length 1.
    glm::vec3 onRay = ray.at(glm::length(world - ray.origin));
    EXPECT_NEAR(glm::length(onRay - world), 0, 1e-3);
  }
  // The matrices agree with the point projection.
  glm::vec3 world = cam.screenToWorldPoint({200, 450, 9});
  // The view matrix is applied first, then the projection. Dividing by w gives -1..1 across the
  // screen, and adding 1 and multiplying by half the screen size gives pixels: x = -0.5 becomes
  // 0.5 * 400 = 200.
  glm::vec4 clip = cam.projectionMatrix() * cam.viewMatrix() * glm::vec4(world, 1);
  EXPECT_NEAR((clip.x / clip.w + 1) * 400, 200, 1e-2);
  EXPECT_NEAR((clip.y / clip.w + 1) * 300, 450, 1e-2);
}

TEST(Camera, MainIsTheFirstEnabledCameraTaggedMainCamera) {
  View v;
  EXPECT_EQ(engine::Camera::main(v.engine), nullptr);
  // Made first but left without the tag, so creation order alone would pick it wrongly.
  auto& untagged = v.camera("Plain");
  auto& first = v.camera("First");
  auto& second = v.camera("Second");
  first.object().tag("MainCamera");
  second.object().tag("MainCamera");
  EXPECT_EQ(engine::Camera::main(v.engine), &first);
  first.enabled(false);
  EXPECT_EQ(engine::Camera::main(v.engine), &second);
  // An inactive object rules its camera out just as disabling does. The untagged camera is still
  // enabled, yet it is not used as a fallback.
  second.object().setActive(false);
  EXPECT_EQ(engine::Camera::main(v.engine), nullptr);
  (void)untagged;
}

TEST(Camera, SceneDataReachesTheFieldsByName) {
  View v;
  auto& cam = v.camera("Cam");
  auto self = engine::reflect::Value::ref(&cam);
  const auto& type = engine::reflect::typeOf<engine::Camera>();
  type.instanceMember("fieldOfView").write(self, engine::reflect::Value::of(75.0));
  type.instanceMember("renderTarget").write(self, engine::reflect::Value::of("lowres"));
  EXPECT_FLOAT_EQ(cam.fieldOfView, 75);
  // Stops the test here if the write failed, since the next line reads through the optional.
  ASSERT_TRUE(cam.renderTarget);
  EXPECT_EQ(*cam.renderTarget, "lowres");
  // An empty value clears the optional field instead of storing an empty name.
  type.instanceMember("renderTarget").write(self, engine::reflect::Value());
  EXPECT_FALSE(cam.renderTarget);

  auto& o = v.engine.activeScene()->createObject("Lamp");
  auto* light = o.addComponent<engine::Light>();
  auto lightSelf = engine::reflect::Value::ref(light);
  const auto& lt = engine::reflect::typeOf<engine::Light>();
  // The enum is written by its number, and 1 must arrive as Spot.
  lt.instanceMember("type").write(lightSelf, engine::reflect::Value::enumValue(engine::reflect::typeOf<engine::LightType>(), 1));
  lt.instanceMember("enabled").write(lightSelf, engine::reflect::Value::of(false));
  EXPECT_EQ(light->type, engine::LightType::Spot);
  EXPECT_FALSE(light->shining());
  light->enabled(true);
  EXPECT_TRUE(light->shining());
  // Being enabled is not enough to shine: a range of zero also turns the light off.
  light->range = 0;
  EXPECT_FALSE(light->shining());
}

}  // namespace
