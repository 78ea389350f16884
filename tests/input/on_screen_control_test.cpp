// On-screen controls write into device controls; the actions bound to them see device input.
#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/input/on_screen_control.h"
#include "input_world.h"
#include "test_asset.h"

namespace {

using engine::input::InputAction;
using engine::input::Key;
using engine::input::OnScreenControl;

// A control that keeps its path in a field of its own, as the game's joystick and pad do.
class FieldPathControl : public OnScreenControl {
 public:
  // Public, so a test can write the path directly and go round controlPath().
  std::string m_ControlPath;

 protected:
  // The base class gets and sets the path through this pair, so both must work on the same field.
  const std::string& controlPathInternal() const override { return m_ControlPath; }
  void controlPathInternal(std::string path) override { m_ControlPath = std::move(path); }
};

// The link to the base is what lets the member controlPath be found on this type.
const bool registered = [] {
  engine::reflect::Class<FieldPathControl>("FieldPathControl")
      .base<OnScreenControl>()
      .field("m_ControlPath", &FieldPathControl::m_ControlPath);
  return true;
}();

struct OnScreenTest : ::testing::Test {
  // The order of the members counts: the engine must be at work before the asset is enabled, and
  // `stick` and `jump` refer into the asset, which therefore comes before them.
  inputtest::InputWorld world;
  std::unique_ptr<engine::input::ActionAsset> asset = inputtest::makeTestAsset();
  InputAction& stick = *asset->findAction("Stick", true);
  InputAction& jump = *asset->findAction("Jump", true);
  engine::SceneObject& object = world.scene().createObject("control");

  OnScreenTest() { asset->enable(); }
  // Every call puts one more control on the same object, so destroying the object ends them all.
  OnScreenControl& add(const std::string& path) {
    auto* c = object.addComponent<OnScreenControl>();
    c->controlPath(path);
    return *c;
  }
};

TEST_F(OnScreenTest, AStickControlDrivesTheActionBoundToTheStickUntilDisabled) {
  OnScreenControl& joystick = add("<Gamepad>/leftStick");
  joystick.SendValueToControl(glm::vec2(0.3f, -0.4f));
  EXPECT_EQ(stick.ReadValue<glm::vec2>(), glm::vec2(0, 0)) << "device input is seen from the next update";
  world.frame();
  EXPECT_EQ(stick.ReadValue<glm::vec2>(), glm::vec2(0.3f, -0.4f));
  EXPECT_EQ(stick.activeControl(), "<Gamepad>/leftStick");
  // Nothing is sent during these frames; a stick holds the last value.
  world.frame(5);
  EXPECT_EQ(stick.ReadValue<glm::vec2>(), glm::vec2(0.3f, -0.4f)) << "the stick keeps its value";
  joystick.enabled(false);
  world.frame();
  EXPECT_EQ(stick.ReadValue<glm::vec2>(), glm::vec2(0, 0)) << "released when disabled";
  EXPECT_EQ(stick.phase(), engine::input::ActionPhase::Waiting);
}

TEST_F(OnScreenTest, AButtonControlPressesAndReleasesItsKey) {
  OnScreenControl& button = add("<Keyboard>/space");
  button.SendValueToControl(1.0f);
  world.frame();
  EXPECT_TRUE(jump.WasPerformedThisFrame());
  EXPECT_TRUE(world.devices.keyboard().held(Key::Space)) << "it is the keyboard's key that went down";
  button.SendValueToControl(0.49f);
  world.frame();
  EXPECT_FALSE(jump.IsPressed()) << "below the press point counts as released";
  // A pair sent to a button counts as pressed here: (0.6, 0) is beyond the press point that 0.49
  // missed.
  button.SendValueToControl(glm::vec2(0.6f, 0));
  world.frame();
  EXPECT_TRUE(jump.IsPressed());
  object.destroy();
  world.frame(2);
  EXPECT_FALSE(jump.IsPressed()) << "released when destroyed";
}

TEST_F(OnScreenTest, AMovementControlFallsBackToZeroBetweenSends) {
  OnScreenControl& pad = add("<Mouse>/delta");
  pad.SendValueToControl(glm::vec2(3, 4));
  world.frame();
  EXPECT_EQ(world.devices.mouse().delta(), glm::vec2(3, 4));
  // A movement belongs to one frame: without a new send the delta is zero again, unlike the stick,
  // which keeps its value.
  world.frame();
  EXPECT_EQ(world.devices.mouse().delta(), glm::vec2(0, 0));
}

TEST_F(OnScreenTest, ChangingThePathReleasesTheOldControl) {
  auto* control = object.addComponent<FieldPathControl>();
  control->m_ControlPath = "<Keyboard>/space";
  control->SendValueToControl(1.0f);
  world.frame();
  ASSERT_TRUE(jump.IsPressed());
  // The old path has to be released at this moment. Otherwise space would stay down with no
  // control left to let it go.
  control->controlPath("<Keyboard>/escape");
  EXPECT_EQ(control->m_ControlPath, "<Keyboard>/escape");
  control->SendValueToControl(1.0f);
  world.frame();
  EXPECT_FALSE(jump.IsPressed());
  EXPECT_TRUE(world.devices.keyboard().held(Key::Escape));
  EXPECT_TRUE(asset->findAction("Back", true)->IsPressed());
}

TEST_F(OnScreenTest, AControlPathThatNamesNothingIsLoggedOnceAndSendsNothing) {
  engine::log::Capture log;
  OnScreenControl& broken = add("<Gamepad>/thirdStick");
  // Three sends to a path with no control log one entry, and two sends of the wrong kind log
  // another, so five sends make two entries.
  for (int i = 0; i < 3; ++i) broken.SendValueToControl(glm::vec2(1, 0));
  OnScreenControl& wrongKind = add("<Gamepad>/leftStick");
  wrongKind.SendValueToControl(1.0f);
  wrongKind.SendValueToControl(1.0f);
  world.frame();
  EXPECT_EQ(stick.ReadValue<glm::vec2>(), glm::vec2(0, 0));
  ASSERT_EQ(log.entries().size(), 2u);
  EXPECT_NE(log.entries()[0].message.find("control (OnScreenControl): control path \"<Gamepad>/thirdStick\": the "
                                          "Gamepad has no control \"thirdStick\""),
            std::string::npos)
      << log.entries()[0].message;
  EXPECT_EQ(log.entries()[1].message, "control (OnScreenControl): <Gamepad>/leftStick takes a two-axis value, not a float");
}

TEST_F(OnScreenTest, ThePathIsAPropertyOfTheMemberModel) {
  auto& c = *object.addComponent<FieldPathControl>();
  // Looked up on the derived type although the property belongs to the base; Value::ref hands over
  // the object itself, so the write changes `c`.
  const auto& member = engine::reflect::typeOf<FieldPathControl>().instanceMember("controlPath");
  member.write(engine::reflect::Value::ref(&c), engine::reflect::Value::of(std::string("<Keyboard>/f")));
  EXPECT_EQ(c.m_ControlPath, "<Keyboard>/f") << "through the overridden accessor";
}

}  // namespace

namespace {

// A touch joystick sends (0, 0) every frame it is idle; a real gamepad held at the same time
// must still move the action, and the further deflected of the two wins.
TEST_F(OnScreenTest, AnOnScreenStickAndARealStickShareTheControlWithoutOverwriting) {
  OnScreenControl& joystick = add("<Gamepad>/leftStick");
  struct Case {
    glm::vec2 real, onScreen, read;
  };
  // The longer vector wins whole; the two are not added. (0.1, 0.1) has length 0.14 and loses to
  // 0.5, while 0.9 beats 0.2. In the first row the zero is sent after the real stick was set and
  // must not replace it.
  for (const Case& c : {Case{{0.8f, 0}, {0, 0}, {0.8f, 0}}, Case{{0.2f, 0}, {0, -0.9f}, {0, -0.9f}},
                        Case{{0, 0.5f}, {0.1f, 0.1f}, {0, 0.5f}}, Case{{0, 0}, {0, 0}, {0, 0}}}) {
    world.devices.stick(c.real);
    joystick.SendValueToControl(c.onScreen);
    world.frame();
    EXPECT_EQ(stick.ReadValue<glm::vec2>(), c.read) << c.real.x << "," << c.real.y << " / " << c.onScreen.x << ","
                                                    << c.onScreen.y;
  }
  // The on-screen 1 hides the real 0.7 for this frame; the real value is kept apart and shows
  // again once the other source is gone.
  world.devices.stick({0.7f, 0});
  joystick.SendValueToControl(glm::vec2(0, 1));
  world.frame();
  joystick.enabled(false);  // releasing the on-screen source leaves the real stick
  world.frame();
  EXPECT_EQ(stick.ReadValue<glm::vec2>(), glm::vec2(0.7f, 0));
}

}  // namespace
