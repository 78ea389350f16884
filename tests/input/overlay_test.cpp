// The overlay injected into every scene: one per run, its control groups chosen by the scene's
// name, and the on-screen controls driving the game's actions.
#include <gtest/gtest.h>

#include "engine/input/keyboard.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rectangle.h"
#include "input/CanvasCtrl.h"
#include "input/InputInject.h"
#include "overlay_world.h"

namespace {

using engine::input::Key;

struct OverlayTest : ::testing::Test {
  inputtest::OverlayWorld world;

  CanvasCtrl& ctrl() {
    CanvasCtrl* c = InputInject::Ctrl();
    EXPECT_NE(c, nullptr);
    return *c;
  }
  // Goes through the static wrapper on each call, so a test gets the actions as they are now, also
  // after a load or after the overlay was destroyed.
  InputCtrl::PlayerActions player() { return InputInject::InputCtrl()->Player(); }
  // Takes a pointer to one of CanvasCtrl's handle fields and dereferences it on the current
  // overlay, so a table of cases can name a group before any overlay exists.
  engine::SceneObject& group(engine::Handle<engine::SceneObject> CanvasCtrl::*field) {
    return *(ctrl().*field);
  }
  // Adds each graphic's enabled flag as 0 or 1. A result of 0 means that nothing under root is
  // drawn, even though its objects may still be active.
  int enabledGraphics(const engine::SceneObject& root) {
    int n = 0;
    for (auto* g : root.getComponentsInChildren<engine::ui::Graphic>(true)) n += g->enabled();
    return n;
  }
};

// Start and frame are called separately here, because world.start would run both and hide the
// state between the hooks and the first scene load.
TEST_F(OverlayTest, BeforeTheFirstSceneThereIsAWrapperWithDisabledActionsAndNoOverlay) {
  world.engine.start("bangun");  // the hooks ran; the load completes in the next frame
  ASSERT_NE(InputInject::InputCtrl(), nullptr);
  EXPECT_FALSE(player().enabled());
  EXPECT_EQ(InputInject::Ctrl(), nullptr);
  world.frame();
  EXPECT_TRUE(player().enabled());
  ASSERT_NE(InputInject::Ctrl(), nullptr);
  EXPECT_EQ(&InputInject::Ctrl()->object().scene(), &world.engine.keptScene());
}

// The state is a set of bits, one per group: 63 has the six lowest set, and 59 is 63 without 4,
// the dash bit. "Kamar" gives 0 where "kamar" gives 59, so the match is case-sensitive. The second
// "labirin" follows a state of 0 and shows that hidden groups come back.
TEST_F(OverlayTest, TheGroupsFollowTheSceneNameOnEveryLoad) {
  world.start("empty");
  const struct {
    const char* scene;
    int state;
  } cases[] = {{"bangun", 59}, {"labirin", 63}, {"kamar", 59},
               {"menu", 0},    {"Kamar", 0},    {"labirin", 63}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scene);
    // Without this, a load that left the state alone could pass on what the previous case set.
    ctrl().CurState(Op::All);  // the notify hint and the retry button are reset too
    world.load(c.scene);
    EXPECT_EQ(static_cast<int>(ctrl().CurState()), c.state);
    EXPECT_EQ(enabledGraphics(group(&CanvasCtrl::dash)) > 0, c.state == 63) << "the dash button";
  }
  // The last case left labirin's 63, so the menu has visible groups to hide. Counting from the
  // overlay's root also covers graphics that belong to no group.
  world.load("menu");
  EXPECT_EQ(enabledGraphics(InputInject::Ctrl()->object()), 0)
      << "the menu shows nothing of the overlay";
}

TEST_F(OverlayTest, OneOverlayAcrossLoadsAndANewOneAfterItWasDestroyed) {
  world.start("bangun");
  CanvasCtrl* first = InputInject::Ctrl();
  world.load("kamar");
  world.load("labirin");
  // The same pointer shows that the first overlay survived two loads; the count below shows that
  // no second one was made beside it.
  EXPECT_EQ(InputInject::Ctrl(), first);
  EXPECT_EQ(world.engine.findAll<CanvasCtrl>(true).size(), 1u);

  first->object().destroy();
  // The actions are switched off by hand so that the last check of this test can only pass if
  // making the new overlay enabled them.
  InputInject::InputCtrl()->Disable();
  world.frame();
  EXPECT_EQ(InputInject::Ctrl(), nullptr) << "the handle reads as missing once the overlay is gone";
  // A frame alone did not bring the overlay back; it takes a scene load to make one.
  world.load("kamar");
  ASSERT_NE(InputInject::Ctrl(), nullptr);
  EXPECT_EQ(world.engine.findAll<CanvasCtrl>(true).size(), 1u);
  EXPECT_EQ(static_cast<int>(ctrl().CurState()), 59);
  EXPECT_TRUE(player().enabled()) << "making the overlay enables the actions again";
}

TEST_F(OverlayTest, CurStateReadsFromTheGraphicsAndWritesOnlyTheLowEightBits) {
  world.start("bangun");
  ctrl().CurState(static_cast<Op>(59));
  EXPECT_EQ(static_cast<int>(ctrl().CurState()), 59);

  engine::SceneObject& f = group(&CanvasCtrl::f);
  auto graphics = f.getComponentsInChildren<engine::ui::Graphic>(true);
  // With a single graphic, disabling it would already hide the whole group, and writing the state
  // back would prove nothing.
  ASSERT_GE(graphics.size(), 2u);
  graphics.back()->enabled(false);  // one graphic of the group, disabled by someone else
  // One disabled graphic is enough for the group to read as hidden: its bit is 8, and 59 - 8 = 51.
  EXPECT_EQ(static_cast<int>(ctrl().CurState()), 51);
  // Reading and writing back is therefore not neutral for a partly shown group: the bit reads as
  // clear, so the write disables the graphics that were still enabled.
  ctrl().CurState(ctrl().CurState());
  EXPECT_EQ(enabledGraphics(f), 0) << "writing the read state back hides the whole group";
  EXPECT_TRUE(f.activeInHierarchy()) << "hidden groups stay active";

  // The value is 511, and its low eight bits are 255. The write of 256 further down has none of
  // them set, so it hides everything instead of being ignored.
  ctrl().CurState(static_cast<Op>(256 | 255));
  EXPECT_EQ(static_cast<int>(ctrl().CurState()), 255);
  ctrl().CurState(static_cast<Op>(256));
  EXPECT_EQ(static_cast<int>(ctrl().CurState()), 0);
  EXPECT_EQ(enabledGraphics(InputInject::Ctrl()->object()), 0);
}

TEST_F(OverlayTest, CurStateIsAPropertyOfTheMemberModel) {
  world.start("labirin");
  auto found = engine::reflect::typeOf<CanvasCtrl>().instanceLookup("CurState");
  // The getter and the setter share a name, yet the lookup has to give one member that both reads
  // and writes.
  ASSERT_EQ(found.size(), 1u);
  const engine::reflect::Member* m = found.front();
  EXPECT_EQ(m->kind(), engine::reflect::MemberKind::Property);
  auto self = engine::reflect::Value::ref(InputInject::Ctrl());
  EXPECT_EQ(m->read(self).toInt(), 63);
  // Goes from 63 to the f group's bit alone, so the write has to clear bits as well as keep one.
  m->write(self, engine::reflect::Value::enumValue(engine::reflect::typeOf<Op>(), 8));
  EXPECT_EQ(static_cast<int>(ctrl().CurState()), 8);
}

// Each round tries a key, the mouse button and then a finger, and must end with all of them up, or
// the next round's key check would see a press left over from this one.
TEST_F(OverlayTest, ContinueIsThePrimaryPointerGoingDownWhateverTheKeyCode) {
  world.start("bangun");
  for (Key code : {Key::F, Key::Space, Key::Escape, Key::A}) {
    SCOPED_TRACE(engine::input::keyName(code));
    world.devices.keyDown(code);
    world.frame();
    EXPECT_FALSE(InputInject::IsContinueKeyDown(code)) << "a key never continues";
    world.devices.keyUp(code);
    world.devices.mouseDown(engine::input::MouseButton::Left);
    world.frame();
    EXPECT_TRUE(InputInject::IsContinueKeyDown(code));
    // The button is still held in this frame; the check is for the change to down, not for the
    // state of being down.
    world.frame();
    EXPECT_FALSE(InputInject::IsContinueKeyDown(code)) << "only in the frame it went down";
    world.devices.mouseUp(engine::input::MouseButton::Left);
    // The finger lands before the frame that sees the mouse button go up, so the two changes meet
    // in one frame and the new press must still count.
    world.devices.touchDown(7, {900, 900});
    world.frame();
    EXPECT_TRUE(InputInject::IsContinueKeyDown(code)) << "a finger counts as a press";
    world.devices.touchUp(7, {900, 900});
    world.frame(2);
  }
}

TEST_F(OverlayTest, AMissingTemplateIsLoggedAndTheKeyboardStillWorks) {
  // Has to be set before the start, since the overlay is made during the first scene load. The
  // source looks in this map before it turns to the resource folder.
  world.source.code.templates["JoystickCanvas"] = [](engine::Scene&) -> engine::SceneObject* {
    return nullptr;
  };
  // Opened before the start so that it catches the message logged during the load.
  engine::log::Capture log;
  world.start("bangun");
  EXPECT_EQ(InputInject::Ctrl(), nullptr);
  EXPECT_TRUE(player().enabled());
  bool named = false;
  for (const std::string& line : log.messages())
    named = named || line.find("JoystickCanvas") != std::string::npos;
  EXPECT_TRUE(named) << "the failed load names the template";
  world.devices.keyDown(Key::Space);
  world.frame();
  EXPECT_TRUE(player().Space().WasPerformedThisFrame());
}

// Written without the fixture, because the world has to be destroyed in the middle of the test.
// The wrapper outlives it, and a later engine must be able to enable the same actions again and
// get an overlay of its own.
TEST(OverlayEngineTest, TheActionsAreDisabledWhenTheirEngineShutsDown) {
  {
    inputtest::OverlayWorld world;
    world.start("bangun");
    EXPECT_TRUE(InputInject::InputCtrl()->Player().enabled());
  }
  ASSERT_NE(InputInject::InputCtrl(), nullptr) << "the wrapper lives for the whole run";
  EXPECT_FALSE(InputInject::InputCtrl()->Player().enabled());
  inputtest::OverlayWorld next;
  next.start("kamar");
  EXPECT_TRUE(InputInject::InputCtrl()->Player().enabled());
  EXPECT_EQ(static_cast<int>(InputInject::Ctrl()->CurState()), 59);
}

// The wrapper is static; its actions belong to the engine whose scene load enabled them. A second
// engine with input of its own neither drives them nor, when it goes, disables them, and the
// continue check of a test acting for the first engine reads the first engine's pointer.
TEST(OverlayEngineTest, ASecondEngineNeitherDrivesNorDisablesTheWrapper) {
  inputtest::OverlayWorld world;
  world.start("bangun");
  InputCtrl::PlayerActions player = InputInject::InputCtrl()->Player();
  {
    engine::Engine second;
    engine::input::Devices& devices = engine::input::attach(second);
    devices.keyDown(Key::Space);
    devices.mouseDown(engine::input::MouseButton::Left);
    // The second engine steps first, so its key and pointer are already down when the first
    // engine's frame updates the actions.
    second.step(1.0 / 60);
    world.frame();
    EXPECT_FALSE(player.Space().IsPressed()) << "the second engine's keys are not the wrapper's";
    EXPECT_FALSE(InputInject::IsContinueKeyDown(Key::E));
  }
  // Checked after the block has destroyed the second engine; the key press that follows shows that
  // the first engine's keyboard still drives the actions.
  EXPECT_TRUE(player.enabled());
  world.devices.keyDown(Key::Space);
  world.frame();
  EXPECT_TRUE(player.Space().WasPerformedThisFrame());
}

// ---- the controls of the template drive the actions ----------------------------------------

// At 1920x1080 the canvas's scale is 1: the joystick's background is centred at (360, 360) with
// a half-size of 180; the look pad covers x from 691 to the right edge.
TEST_F(OverlayTest, TouchesOnTheJoystickMoveTheValueThatMoveReads) {
  world.start("bangun");
  world.devices.touchDown(1, {360, 360});
  world.frame(2);
  EXPECT_EQ(player().Move().ReadValue<glm::vec2>(), glm::vec2(0, 0)) << "a finger that just landed";
  // The finger is 90 to the right of the centre, and 90 / 180 = 0.5.
  world.devices.touchMove(1, {450, 360});
  world.frame();
  world.frame();  // the value is sent after the frame's work and read by the next frame
  EXPECT_EQ(player().Move().ReadValue<glm::vec2>(), glm::vec2(0.5f, 0));
  // The finger is 280 above the centre, which would be about 1.56 of the half-size, so the length
  // is cut to 1 while the direction stays straight up.
  world.devices.touchMove(1, {360, 640});
  world.frame(2);
  EXPECT_EQ(player().Move().ReadValue<glm::vec2>(), glm::vec2(0, 1))
      << "beyond the rim the length is 1";
  world.devices.touchUp(1, {360, 640});
  world.frame(2);
  EXPECT_EQ(player().Move().ReadValue<glm::vec2>(), glm::vec2(0, 0));
}

// The pad reports movement, not position: from (1300, 700) to (1330, 720) is (30, 20).
TEST_F(OverlayTest, AFingerDraggedOnTheLookPadTurnsIntoRotateValues) {
  world.start("bangun");
  world.devices.touchDown(2, {1300, 700});
  world.frame(2);
  world.devices.touchMove(2, {1330, 720});
  world.frame(2);
  EXPECT_EQ(player().Rotate().ReadValue<glm::vec2>(), glm::vec2(30, 20));
  world.frame();
  EXPECT_EQ(player().Rotate().ReadValue<glm::vec2>(), glm::vec2(0, 0))
      << "a resting finger turns nothing";
  // Measured from the finger's last position, (1330, 720), which gives (-10, -20). Measured from
  // where it landed it would be (20, 0).
  world.devices.touchMove(2, {1320, 700});
  world.frame(2);
  EXPECT_EQ(player().Rotate().ReadValue<glm::vec2>(), glm::vec2(-10, -20));
}

// Pairs each group with the accessor of the action its button should drive, so a button bound to
// the wrong key fails under its own name.
TEST_F(OverlayTest, EachRoundButtonHoldsTheKeyOfItsAction) {
  world.start("labirin");
  const struct {
    engine::Handle<engine::SceneObject> CanvasCtrl::*group;
    InputCtrl::InputAction& (InputCtrl::PlayerActions::*action)() const;
  } cases[] = {{&CanvasCtrl::dash, &InputCtrl::PlayerActions::Dash},
               {&CanvasCtrl::f, &InputCtrl::PlayerActions::F},
               {&CanvasCtrl::space, &InputCtrl::PlayerActions::Space},
               {&CanvasCtrl::pause, &InputCtrl::PlayerActions::Pause},
               {&CanvasCtrl::r, &InputCtrl::PlayerActions::R}};
  // Hidden controls get no touches, and labirin's 63 leaves the higher bits clear, so every group
  // is shown before its button is pressed.
  ctrl().CurState(Op::All);
  for (const auto& c : cases) {
    engine::SceneObject& button = group(c.group);
    SCOPED_TRACE(button.name());
    const glm::vec2 at = button.getComponent<engine::ui::Rectangle>()->screenRect().center();
    InputCtrl::InputAction& action = (player().*c.action)();
    world.devices.touchDown(3, at);
    world.frame(2);
    EXPECT_TRUE(action.IsPressed());
    // The press must not reach the joystick as well.
    EXPECT_EQ(player().Move().ReadValue<glm::vec2>(), glm::vec2(0, 0));
    world.devices.touchUp(3, at);
    world.frame(2);
    EXPECT_FALSE(action.IsPressed());
  }
}

TEST_F(OverlayTest, TheFButtonHeldForTheHoldDurationPerformsFOnce) {
  world.start("bangun");
  const glm::vec2 at =
      group(&CanvasCtrl::f).getComponent<engine::ui::Rectangle>()->screenRect().center();
  world.devices.touchDown(4, at);
  int performed = 0;
  // Sixty frames make one second. The count must stay at 1 although the finger stays down after
  // the hold has completed.
  for (int i = 0; i < 60; ++i) {
    world.frame();
    performed += player().F().WasPerformedThisFrame();
  }
  EXPECT_EQ(performed, 1);
  world.devices.touchUp(4, at);
  world.frame(2);
  world.devices.touchDown(4, at);
  world.frame(10);  // 1/6 s: a tap
  world.devices.touchUp(4, at);
  // Watches half a second after the release, so a hold that went on counting without the finger
  // would show up here.
  for (int i = 0; i < 30; ++i) {
    world.frame();
    EXPECT_FALSE(player().F().WasPerformedThisFrame());
  }
}

// Repeats the touches that give (0.5, 0) and (30, 20) in the tests above, now in a scene whose
// state is 0.
TEST_F(OverlayTest, HiddenControlsGetNoTouches) {
  world.start("menu");
  world.devices.touchDown(1, {360, 360});
  world.frame(2);
  world.devices.touchMove(1, {450, 360});
  world.frame(2);
  EXPECT_EQ(player().Move().ReadValue<glm::vec2>(), glm::vec2(0, 0));
  world.devices.touchDown(2, {1300, 700});
  world.frame(2);
  world.devices.touchMove(2, {1330, 720});
  world.frame(2);
  EXPECT_EQ(player().Rotate().ReadValue<glm::vec2>(), glm::vec2(0, 0));
}

}  // namespace
