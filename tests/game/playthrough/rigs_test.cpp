// The player rigs as "bangun" places and wires them, in the game's own scene: walking bobs the
// camera and plays the footsteps, running shows the stamina bar and widens the view, the pause
// screen's head-bob option stops the bob, F switches the flashlight, and the pause screen's
// sensitivity slider reaches the look of every rig.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/services.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/data/scene_files.h"
#include "engine/input/devices.h"
#include "engine/ui/slider.h"
#include "engine/visual/camera.h"
#include "engine/visual/light.h"
#include "game/flow/pengaturan.h"
#include "game/player/player.h"
#include "tests/headless_game.h"

namespace {

using engine::SceneObject;
using engine::input::Key;

class Rigs : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::log::setConsole(false);
    engine_.setSceneSource(&files_);
    lamplight::attachServices(engine_, {1280, 720}, /*headless=*/true);
    engine_.start("bangun");
    frames(1);
    ASSERT_NE(engine_.activeScene(), nullptr) << engine_.lastLoadError();
    devices_ = engine_.service<engine::input::Devices>();
  }
  void TearDown() override { engine_.shutdown(); }

  void frames(int n) {
    for (int i = 0; i < n; ++i) engine_.step(1.0 / 60);
  }
  SceneObject& at(const std::string& path) {
    SceneObject* o = engine_.activeScene()->find(path);
    if (!o) throw std::runtime_error("no " + path + " in bangun");
    return *o;
  }
  // Up from the bed as the banging's end leaves the player: the free rig and its flashlight
  // (without the line that greets it, which would hold the player still).
  void standUp() {
    at("BangunDiSini").setActive(false);
    at("PlayerTidur").setActive(false);
    at("Player").setActive(true);
    at("Player/Senter").setActive(true);
    frames(2);
  }
  // Walks (with Shift: runs) for `n` frames; the camera's height over them.
  std::pair<float, float> walk(int n, bool run = false) {
    devices_->keyDown(Key::W);
    if (run) devices_->keyDown(Key::LeftShift);
    float low = 1e9f, high = -1e9f;
    for (int i = 0; i < n; ++i) {
      frames(1);
      const float y = at("Player/Kamera").transform().localPosition().y;
      low = std::min(low, y);
      high = std::max(high, y);
    }
    return {low, high};
  }
  void stop() {
    devices_->keyUp(Key::W);
    devices_->keyUp(Key::LeftShift);
    frames(20);
  }
  bool footsteps() {
    return at("Player/Kamera").getComponent<engine::audio::AudioSource>()->enabled();
  }

  engine::data::SceneFiles files_;
  engine::Engine engine_{engine::EngineOptions{lamplight::testing::gameAssets.string(), "", 0}};
  engine::input::Devices* devices_ = nullptr;
};

TEST_F(Rigs, WalkingBobsTheCameraAndRunningShowsTheStaminaAndWidensTheView) {
  standUp();
  const glm::vec3 start = at("Player").transform().position();
  const auto [low, high] = walk(60);
  EXPECT_GT(high - low, 0.01f) << "the head-bob moves the camera while walking";
  EXPECT_TRUE(footsteps());
  EXPECT_GT(glm::length(at("Player").transform().position() - start), 1.0f);
  stop();
  EXPECT_FALSE(footsteps());

  walk(30, /*run=*/true);
  EXPECT_TRUE(at("Player/Hud/Stamina").activeInHierarchy());
  EXPECT_TRUE(at("Player/Kamera/Lari").getComponent<engine::audio::AudioSource>()->enabled());
  EXPECT_GT(at("Player/Kamera").getComponent<engine::Camera>()->fieldOfView, 66.0f);
  stop();
  EXPECT_FALSE(at("Player/Hud/Stamina").activeInHierarchy());
}

TEST_F(Rigs, ThePauseScreensHeadBobOptionStopsTheBob) {
  standUp();
  at("Jeda/PauseScreen").getComponent<pengaturan>()->settheadbobb();
  frames(1);
  EXPECT_FALSE(at("Player/Kamera").getComponent<engine::anim::Animator>()->enabled());
  frames(30);  // the bob comes to rest where it was left
  const auto [low, high] = walk(60);
  EXPECT_FLOAT_EQ(low, high);
  EXPECT_TRUE(footsteps()) << "the steps are heard all the same";
}

TEST_F(Rigs, HoldingFSwitchesTheFlashlight) {
  standUp();
  auto* light = at("Player/Senter").getComponent<engine::Light>();
  EXPECT_FALSE(light->enabled());
  devices_->keyDown(Key::F);
  frames(30);  // past the hold time
  devices_->keyUp(Key::F);
  frames(2);
  EXPECT_TRUE(light->enabled());
}

TEST_F(Rigs, TheSensitivitySliderReachesTheLookOfEveryRig) {
  // The slider answers once its panel has been shown.
  at("Jeda/PauseScreen/Pengaturannn").setActive(true);
  frames(1);
  auto* slider =
      at("Jeda/PauseScreen/Pengaturannn/Kepekaan/Slider").getComponent<engine::ui::Slider>();
  ASSERT_NE(slider, nullptr);
  ASSERT_EQ(slider->onValueChanged.size(), 4u);
  slider->value(20);
  for (const char* rig : {"Player", "PlayerTidur", "PlayerKursi", "PlayerMakan"}) {
    SCOPED_TRACE(rig);
    EXPECT_FLOAT_EQ(at(std::string(rig) + "/Kamera").getComponent<::player>()->senifitas, 200);
  }
}

}  // namespace
