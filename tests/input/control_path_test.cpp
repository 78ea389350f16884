// Control paths: what resolves, to which control, and what the errors say.
#include <gtest/gtest.h>

#include <cctype>

#include "engine/input/control_path.h"
#include "engine/input/devices.h"

namespace {

using engine::input::Control;
using engine::input::ControlKind;
using engine::input::DeviceKind;
using engine::input::resolveControl;

// Checks how a path text such as <Keyboard>/f is turned into a control that can be read from the
// devices. A table pairs each path with the canonical spelling, device and kind it should resolve
// to. Further tests cover the whole list of known paths, the error texts for bad ones, and the
// values read through a resolved control. Values are read only after the devices have been
// updated, since the update is what makes the input visible.
struct PathCase {
  const char* path;
  const char* canonical;
  DeviceKind device;
  ControlKind kind;
};

class ControlPaths : public ::testing::TestWithParam<PathCase> {};

TEST_P(ControlPaths, ResolveToTheNamedControl) {
  std::string error;
  auto c = resolveControl(GetParam().path, &error);
  // Stops the test here on failure, since the lines below dereference the result, and prints the
  // resolver's own message.
  ASSERT_TRUE(c) << error;
  EXPECT_EQ(c->path(), GetParam().canonical);
  EXPECT_EQ(c->device, GetParam().device);
  EXPECT_EQ(c->kind, GetParam().kind);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ControlPaths,
    ::testing::Values(PathCase{"<Gamepad>/leftStick", "<Gamepad>/leftStick", DeviceKind::Gamepad, ControlKind::Vector2},
                      PathCase{"<Mouse>/delta", "<Mouse>/delta", DeviceKind::Mouse, ControlKind::Vector2},
                      PathCase{"<Mouse>/position", "<Mouse>/position", DeviceKind::Mouse, ControlKind::Vector2},
                      PathCase{"<Mouse>/leftButton", "<Mouse>/leftButton", DeviceKind::Mouse, ControlKind::Button},
                      PathCase{"<Keyboard>/f", "<Keyboard>/f", DeviceKind::Keyboard, ControlKind::Button},
                      PathCase{"<Keyboard>/leftShift", "<Keyboard>/leftShift", DeviceKind::Keyboard, ControlKind::Button},
                      PathCase{"<keyboard>/LEFTSHIFT", "<Keyboard>/leftShift", DeviceKind::Keyboard, ControlKind::Button},
                      PathCase{"<Keyboard>/space", "<Keyboard>/space", DeviceKind::Keyboard, ControlKind::Button},
                      PathCase{"<Keyboard>/escape", "<Keyboard>/escape", DeviceKind::Keyboard, ControlKind::Button},
                      PathCase{"<Keyboard>/r", "<Keyboard>/r", DeviceKind::Keyboard, ControlKind::Button},
                      PathCase{"<Keyboard>/7", "<Keyboard>/7", DeviceKind::Keyboard, ControlKind::Button},
                      PathCase{"<Gamepad>/start", "<Gamepad>/start", DeviceKind::Gamepad, ControlKind::Button},
                      PathCase{"<Gamepad>/leftStickPress", "<Gamepad>/leftStickPress", DeviceKind::Gamepad,
                               ControlKind::Button},
                      PathCase{"<Gamepad>/dpadUp", "<Gamepad>/dpadUp", DeviceKind::Gamepad, ControlKind::Button}),
    [](const auto& info) {
      // Test names may not contain characters such as < or /, so only letters and digits are kept.
      // The index keeps names unique: <Keyboard>/f, at index 4, becomes Keyboardf4. The cast
      // matters because isalnum is undefined for negative char values.
      std::string n;
      for (char ch : std::string(info.param.path))
        if (std::isalnum(static_cast<unsigned char>(ch))) n += ch;
      return n + std::to_string(info.index);
    });

TEST(ControlPath, EveryKnownPathRoundTripsThroughItsCanonicalForm) {
  auto paths = engine::input::knownControlPaths();
  EXPECT_GT(paths.size(), 60u);
  for (const auto& p : paths) {
    auto c = resolveControl(p);
    ASSERT_TRUE(c) << p;
    EXPECT_EQ(c->path(), p);
  }
  // Compares each pair once, so that no two known paths lead to the same control.
  for (std::size_t i = 0; i < paths.size(); ++i)
    for (std::size_t j = i + 1; j < paths.size(); ++j) EXPECT_FALSE(*resolveControl(paths[i]) == *resolveControl(paths[j]));
}

TEST(ControlPath, ErrorsSayWhatIsWrongAndWhatIsKnown) {
  struct Bad {
    const char* path;
    const char* message;
  };
  // The messages are matched as substrings, so an entry may give the full text or only the part
  // that matters. The cases fail at different stages: the form of the path, the device name, then
  // the control name within a known device.
  for (Bad b : {Bad{"Keyboard/f", "control path \"Keyboard/f\" is not of the form <Device>/control"},
                Bad{"<Keyboard>/", "is not of the form"}, Bad{"", "is not of the form"},
                Bad{"<Joystick>/x", "control path \"<Joystick>/x\" names no known device (known: Keyboard, Mouse, Gamepad)"},
                Bad{"<Mouse>/middleButton", "the Mouse has no control \"middleButton\" (known: leftButton, rightButton, delta, position)"},
                Bad{"<Keyboard>/shift", "(known: a, b, c"}}) {
    // Declared inside the loop so that each case starts with an empty text and cannot match the
    // message of the one before.
    std::string error;
    EXPECT_FALSE(resolveControl(b.path, &error)) << b.path;
    EXPECT_NE(error.find(b.message), std::string::npos) << error;
  }
}

TEST(ControlPath, ReadsThisFramesStateOfTheDevices) {
  engine::input::Devices devices;
  devices.keyDown(engine::input::Key::LeftShift);
  devices.stick({0.6f, 0.8f});
  devices.mouseMove({3, 4});
  // The key, stick and mouse input above is read back only after this update.
  devices.update();
  EXPECT_FLOAT_EQ(resolveControl("<Keyboard>/leftShift")->actuation(devices), 1.0f);
  EXPECT_TRUE(resolveControl("<Keyboard>/leftShift")->button(devices)->wentDown);
  EXPECT_FLOAT_EQ(resolveControl("<Keyboard>/space")->actuation(devices), 0.0f);
  EXPECT_EQ(resolveControl("<Gamepad>/leftStick")->vector(devices), glm::vec2(0.6f, 0.8f));
  // The actuation of a vector control is its length: the square root of 0.36 + 0.64 is 1.
  EXPECT_FLOAT_EQ(resolveControl("<Gamepad>/leftStick")->actuation(devices), 1.0f);
  EXPECT_EQ(resolveControl("<Mouse>/delta")->vector(devices), glm::vec2(3, 4));
  // A vector control has no button state, so callers must check for null before using the result.
  EXPECT_EQ(resolveControl("<Mouse>/delta")->button(devices), nullptr);
  // A second update without new input separates the two kinds of vector: mouse movement falls back
  // to zero, while the stick keeps its last position.
  devices.update();
  EXPECT_EQ(resolveControl("<Mouse>/delta")->vector(devices), glm::vec2(0, 0)) << "movement is per frame";
  EXPECT_EQ(resolveControl("<Gamepad>/leftStick")->vector(devices), glm::vec2(0.6f, 0.8f)) << "the stick stays";
}

TEST(ControlPath, DeviceOfPath) {
  // Only the device part counts here, in either letter case, so a control name that does not exist
  // still gives the device.
  EXPECT_EQ(engine::input::deviceOfPath("<gamepad>/whatever"), DeviceKind::Gamepad);
  EXPECT_FALSE(engine::input::deviceOfPath("<Pen>/tip"));
}

}  // namespace
