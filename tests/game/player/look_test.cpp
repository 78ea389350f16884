// The player's look: the sensitivity and its store, the slider, pitch limits, the body's yaw, the
// free-cursor flag and the pause.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/core/log.h"
#include "engine/ui/slider.h"
#include "game/player/player.h"
#include "input/Cursor.h"
#include "tests/game/player/room_world.h"

namespace {

namespace fs = std::filesystem;
using roomtest::RoomWorld;

// A settings file of its own per test, removed afterwards.
struct SettingsFile {
  fs::path path;
  explicit SettingsFile(const std::optional<std::string>& content) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    path = fs::temp_directory_path() / ("lamplight-look-" + std::string(info->name()) + "-" +
                                        std::to_string(getpid()) + ".json");
    fs::remove(path);
    if (content) std::ofstream(path) << *content;
  }
  ~SettingsFile() {
    fs::remove(path);
    fs::remove(path.string() + ".tmp");
    fs::remove(path.string() + ".damaged");
  }
};

player& look(RoomWorld& w) { return w.component<player>("Player/Camera"); }

TEST(Look, TheStoredSensitivityIsTakenOnTheFirstFrameAndTheSliderShowsATenth) {
  struct Case {
    const char* what;
    std::optional<std::string> file;
    float sensitivity;
    bool warned;  // a damaged value is named in the log
  };
  const Case cases[] = {
      {"nothing stored", std::nullopt, 100, false},
      {"a stored value", R"({"curentlicin": {"float": 42.0}})", 42, false},
      {"a value of the wrong kind", R"({"curentlicin": {"int": 7}})", 100, false},
      {"not a number", R"({"curentlicin": {"float": "nan"}})", 100, true},
      {"infinite", R"({"curentlicin": {"float": "inf"}})", 100, true},
  };
  for (const Case& c : cases) {
    SettingsFile file(c.file);
    engine::log::Capture log;
    RoomWorld w("room", file.path.string());
    w.frame();
    EXPECT_EQ(log.count("Camera (player): the stored look sensitivity \"curentlicin\" is not a "
                        "number; using 100"),
              c.warned ? 1 : 0)
        << c.what;
    EXPECT_FLOAT_EQ(look(w).senifitas, c.sensitivity) << c.what;
    EXPECT_FLOAT_EQ(w.component<engine::ui::Slider>("HUD/Sensitivity").value(), c.sensitivity / 10)
        << c.what;
    EXPECT_FLOAT_EQ(w.engine.settings().getFloat("curentlicin", -1), c.sensitivity) << c.what;
    EXPECT_EQ(Cursor::lockState, CursorLockMode::Locked) << c.what;
  }
}

TEST(Look, TheSliderSetsTenTimesItsValueWhichTheNextFrameStores) {
  RoomWorld w;
  w.component<engine::ui::Slider>("HUD/Sensitivity").value(2.5f);
  EXPECT_FLOAT_EQ(look(w).senifitas, 25);
  w.frame();
  EXPECT_FLOAT_EQ(w.engine.settings().getFloat("curentlicin"), 25);
  look(w).adjustspeed(3);
  EXPECT_FLOAT_EQ(look(w).senifitas, 30);
}

TEST(Look, PitchStopsAtTheVerticalsAndYawTurnsTheBodyOnly) {
  struct Case {
    glm::vec2 delta;  // "Rotate" for one frame
    float pitch;      // degrees afterwards
    float yaw;        // of the body, degrees
  };
  // 100 degrees per unit per second at 1/64 s: 0.64 units make one degree.
  const Case cases[] = {
      {{0, 6.4f}, -10, 0},    // up a little
      {{0, -6.4f}, 10, 0},    // down a little
      {{0, 640}, -90, 0},     // far past straight up
      {{0, -640}, 90, 0},     // far past straight down
      {{-19.2f, 0}, 0, -30},  // left
  };
  for (const Case& c : cases) {
    RoomWorld w;
    w.devices.mouseMove(c.delta);
    w.frame();
    EXPECT_NEAR(look(w).pitch(), c.pitch, 1e-3f);
    const glm::vec3 camera = w.object("Player/Camera").transform().localEulerAngles();
    EXPECT_NEAR(std::remainder(camera.x - c.pitch, 360.0f), 0, 1e-2f);
    EXPECT_NEAR(std::remainder(camera.y, 360.0f), 0, 1e-2f) << "the camera itself never yaws";
    const glm::vec3 body = w.object("Player").transform().localEulerAngles();
    EXPECT_NEAR(std::remainder(body.y - c.yaw, 360.0f), 0, 1e-2f);
    EXPECT_NEAR(std::remainder(body.x, 360.0f), 0, 1e-2f) << "the body never pitches";
  }
}

TEST(Look, AFreeCursorOrAPauseTurnsNothingButTheSensitivityIsStillStored) {
  RoomWorld w;
  const glm::quat body = w.object("Player").transform().rotation();
  const glm::quat camera = w.object("Player/Camera").transform().rotation();
  look(w).kursormuncul = true;
  look(w).senifitas = 55;
  w.devices.mouseMove({30, 30});
  w.frame();
  EXPECT_FLOAT_EQ(w.engine.settings().getFloat("curentlicin"), 55);
  look(w).kursormuncul = false;
  w.engine.timeScale(0);
  look(w).senifitas = 66;
  w.devices.mouseMove({30, 30});
  w.frame();
  EXPECT_FLOAT_EQ(w.engine.settings().getFloat("curentlicin"), 66);
  EXPECT_EQ(w.object("Player").transform().rotation(), body);
  EXPECT_EQ(w.object("Player/Camera").transform().rotation(), camera);
}

TEST(Look, AfterALookAtTheViewGoesOnFromWhereItWasTurned) {
  RoomWorld w;
  engine::Transform& camera = w.object("Player/Camera").transform();
  engine::Transform& body = w.object("Player").transform();
  const float bodyYaw = body.localEulerAngles().y;
  // What a look-at leaves: the camera pitched up 20 degrees and turned 40 to the right.
  camera.localRotation(engine::fromEuler({-20, 40, 0}));
  const glm::vec3 turned = camera.forward();
  w.frame();
  // Without a turn the view stays where it was left, but the yaw is the body's now: walking goes
  // where the player looks.
  EXPECT_NEAR(glm::length(camera.forward() - turned), 0, 1e-4f) << "the view does not jump";
  EXPECT_NEAR(glm::dot(camera.localRotation(), engine::fromEuler({-20, 0, 0})), 1, 1e-6f)
      << "the camera keeps only the pitch";
  EXPECT_NEAR(std::remainder(body.localEulerAngles().y - bodyYaw - 40, 360.0f), 0, 1e-2f);
  EXPECT_NEAR(look(w).pitch(), -20, 1e-2f);

  const glm::vec3 before = camera.forward();
  w.devices.mouseMove({0.64f, 0});  // one degree to the right
  w.frame();
  const glm::vec3 expected = engine::fromEuler({0, 1, 0}) * before;
  EXPECT_NEAR(glm::length(camera.forward() - expected), 0, 1e-3f) << "no jump back";
  EXPECT_NEAR(std::remainder(body.localEulerAngles().y - bodyYaw - 41, 360.0f), 0, 1e-2f);
}

}  // namespace

namespace {

TEST(Look, AFreeCursorSceneUnlocksTheCursorAndLeavesTheSliderAlone) {
  RoomWorld w;
  ASSERT_EQ(Cursor::lockState, CursorLockMode::Locked);
  auto& slider = w.component<engine::ui::Slider>("HUD/Sensitivity");
  slider.setValueWithoutNotify(7);
  engine::SceneObject& menuCamera = w.engine.activeScene()->createObject("MenuCamera");
  player* free = menuCamera.addComponent<player>();
  free->kursormuncul = true;
  free->sldr = &slider;
  w.frame();
  EXPECT_EQ(Cursor::lockState, CursorLockMode::None);
  EXPECT_FLOAT_EQ(slider.value(), 7);
}

}  // namespace
