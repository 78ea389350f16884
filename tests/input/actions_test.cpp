// Actions driven by the devices through the action system: phases, polling, the hold
// interaction, the initial-state check, enabling and disabling.
#include <gtest/gtest.h>

#include <glm/vec2.hpp>

#include "input_world.h"
#include "test_asset.h"

namespace {

using engine::input::ActionPhase;
using engine::input::InputAction;
using engine::input::Key;
using inputtest::InputWorld;
using inputtest::Recorder;

// The recorder outlives the asset: destroying an enabled asset cancels what is in progress.
struct ActionsTest : ::testing::Test {
  InputWorld world;
  Recorder rec;
  std::unique_ptr<engine::input::ActionAsset> asset = inputtest::makeTestAsset();
  // These references point into the asset, so the asset must be declared before them, and they
  // dangle once a test resets it.
  InputAction& stick = *asset->findAction("Stick", true);
  InputAction& lazy = *asset->findAction("Lazy", true);
  InputAction& hold = *asset->findAction("Hold", true);
  InputAction& jump = *asset->findAction("Jump", true);

  long long frameNow() const { return world.engine.time().frame; }
};

// framesHeld counts the press frame itself, so holding for 25 frames means the press frame plus 24
// more.
struct HoldCase {
  int framesHeld;
  int performs;
};

class HoldDuration : public ActionsTest, public ::testing::WithParamInterface<HoldCase> {};

// 0.4 s is 24 frames at 1/60 s: the key must still be down 24 frames after the press frame.
TEST_P(HoldDuration, PerformedOnceWhenHeldForTheHoldDuration) {
  asset->enable();
  rec.listen(hold, world.engine);
  world.devices.keyDown(Key::F);
  world.frame();
  long long pressFrame = frameNow();
  EXPECT_TRUE(hold.IsPressed()) << "held down from the first frame";
  EXPECT_TRUE(hold.WasPressedThisFrame());
  EXPECT_EQ(hold.phase(), ActionPhase::Started);

  long long performedAt = -1;
  int performedFrames = 0;
  // Starts at 1 because the press frame has already run above. Performed is polled after every
  // frame, since it is true only in the frame where it happens.
  for (int i = 1; i < GetParam().framesHeld; ++i) {
    world.frame();
    EXPECT_TRUE(hold.IsPressed());
    if (hold.WasPerformedThisFrame()) {
      ++performedFrames;
      performedAt = frameNow();
    }
  }
  // With 24 frames held, the release arrives 24 frames after the press, just as the 0.4 s would be
  // complete. The release wins, so that case expects no performed.
  world.devices.keyUp(Key::F);
  world.frame();
  EXPECT_FALSE(hold.IsPressed());
  EXPECT_TRUE(hold.WasReleasedThisFrame());
  EXPECT_FALSE(hold.WasPerformedThisFrame());
  EXPECT_EQ(hold.phase(), ActionPhase::Waiting);

  EXPECT_EQ(performedFrames, GetParam().performs);
  EXPECT_EQ(rec.count("Hold:Performed"), GetParam().performs);
  EXPECT_EQ(rec.count("Hold:Started"), 1);
  EXPECT_EQ(rec.count("Hold:Canceled"), 1) << "a hold ends with canceled, early or not";
  if (GetParam().performs) {
    EXPECT_EQ(performedAt - pressFrame, 24);
    // The contexts line up with the events heard: index 0 is Started and index 1 is Performed.
    // Index 1 exists as Performed only when the hold completed, so the check stays inside this
    // branch.
    EXPECT_NEAR(rec.contexts[1].duration(), 0.4, 1e-6);
  }
}

// The frame count becomes part of the test name, and names must be unique, so every case needs a
// different framesHeld. The pair 24 and 25 sits on either side of the threshold.
INSTANTIATE_TEST_SUITE_P(Frames, HoldDuration,
                         ::testing::Values(HoldCase{1, 0}, HoldCase{24, 0}, HoldCase{25, 1}, HoldCase{120, 1}),
                         [](const auto& info) { return "held" + std::to_string(info.param.framesHeld); });

TEST_F(ActionsTest, HoldRunsOnUnscaledTimeAndRestartsWithEachPress) {
  asset->enable();
  // Scaled time stands still from here on, so a hold timed by it would never complete.
  world.engine.timeScale(0);
  int performs = 0;
  for (int press = 0; press < 2; ++press) {
    world.devices.keyDown(Key::F);
    // 30 frames is longer than the 24 the hold needs but too short for two holds, so each press
    // adds exactly 1 to performs.
    for (int i = 0; i < 30; ++i) {
      world.frame();
      performs += hold.WasPerformedThisFrame();
    }
    // One frame must run with the key up, so that the next press begins a new hold instead of
    // continuing the old one.
    world.devices.keyUp(Key::F);
    world.frame();
  }
  EXPECT_EQ(performs, 2);
}

TEST_F(ActionsTest, PlainButtonPerformsInThePressFrameOnlyAndIsPressedWhileHeld) {
  asset->enable();
  rec.listen(jump, world.engine);
  world.devices.keyDown(Key::Space);
  world.frame();
  EXPECT_TRUE(jump.WasPerformedThisFrame());
  EXPECT_TRUE(jump.WasPressedThisFrame());
  EXPECT_TRUE(jump.IsPressed());
  EXPECT_FLOAT_EQ(jump.ReadValue<float>(), 1.0f);
  // Runs three more frames with the key still down: the polls for this frame's events go false
  // while IsPressed stays true.
  world.frame(3);
  EXPECT_FALSE(jump.WasPerformedThisFrame());
  EXPECT_FALSE(jump.WasPressedThisFrame());
  EXPECT_TRUE(jump.IsPressed());
  world.devices.keyUp(Key::Space);
  world.frame();
  EXPECT_TRUE(jump.WasReleasedThisFrame());
  EXPECT_FALSE(jump.IsPressed());
  EXPECT_FLOAT_EQ(jump.ReadValue<float>(), 0.0f);
  EXPECT_EQ(rec.seen, (std::vector<std::string>{"Jump:Started", "Jump:Performed", "Jump:Canceled"}));
  EXPECT_EQ(rec.contexts[1].control(), "<Keyboard>/space");
  EXPECT_FLOAT_EQ(rec.contexts[1].ReadValue<float>(), 1.0f);
}

// A press and release between two device updates reports both edges in one frame: the action
// must not lose it.
TEST_F(ActionsTest, PressAndReleaseWithinOneUpdateStillCounts) {
  asset->enable();
  rec.listen(jump, world.engine);
  rec.listen(hold, world.engine);
  // Both edges of both keys are queued before a single frame, so neither key is down when the
  // actions are polled.
  world.devices.keyDown(Key::Space);
  world.devices.keyUp(Key::Space);
  world.devices.keyDown(Key::F);
  world.devices.keyUp(Key::F);
  world.frame();
  EXPECT_TRUE(jump.WasPerformedThisFrame());
  EXPECT_TRUE(jump.WasPressedThisFrame());
  EXPECT_TRUE(jump.WasReleasedThisFrame());
  EXPECT_FALSE(jump.IsPressed());
  EXPECT_FALSE(hold.WasPerformedThisFrame()) << "a tap never completes a hold";
  // Each action goes through its whole sequence before the other begins. Hold comes first although
  // Space was struck first and jump was subscribed first, so the order follows neither the keys
  // nor the subscriptions.
  EXPECT_EQ(rec.seen, (std::vector<std::string>{"Hold:Started", "Hold:Canceled", "Jump:Started", "Jump:Performed",
                                                "Jump:Canceled"}));
}

TEST_F(ActionsTest, ReleaseAndPressWithinOneUpdatePerformsAgain) {
  asset->enable();
  world.devices.keyDown(Key::Space);
  world.frame(2);
  // The key is down both before and after this frame, so comparing only the two states would show
  // no change. The action has to act on the edges to perform a second time.
  world.devices.keyUp(Key::Space);
  world.devices.keyDown(Key::Space);
  world.frame();
  EXPECT_TRUE(jump.WasPerformedThisFrame());
  EXPECT_TRUE(jump.IsPressed());
}

TEST_F(ActionsTest, ValueActionFollowsItsControl) {
  asset->enable();
  rec.listen(stick, world.engine);
  world.devices.stick({0.5f, 0});
  world.frame();
  EXPECT_EQ(stick.ReadValue<glm::vec2>(), glm::vec2(0.5f, 0));
  EXPECT_TRUE(stick.WasPerformedThisFrame());
  world.frame();
  EXPECT_FALSE(stick.WasPerformedThisFrame()) << "no change, no performed";
  world.devices.stick({0, -1});
  world.frame();
  EXPECT_EQ(stick.ReadValue<glm::vec2>(), glm::vec2(0, -1));
  world.devices.stick({0, 0});
  world.frame();
  EXPECT_EQ(stick.ReadValue<glm::vec2>(), glm::vec2(0, 0));
  // Leaving zero gives Started and Performed together, a change between two nonzero values gives
  // only Performed, and the return to zero gives Canceled. The frame without movement adds
  // nothing.
  EXPECT_EQ(rec.seen, (std::vector<std::string>{"Stick:Started", "Stick:Performed", "Stick:Performed",
                                                "Stick:Canceled"}));
  EXPECT_EQ(rec.contexts[2].ReadValue<glm::vec2>(), glm::vec2(0, -1));
  EXPECT_EQ(rec.contexts[2].control(), "<Gamepad>/leftStick");
}

TEST_F(ActionsTest, InitialStateCheckPicksUpADeflectedStickWhenEnabled) {
  // The stick is moved and a frame is run while the asset is still disabled, so at enabling the
  // deflection is an existing state and not a change.
  world.devices.stick({0.25f, 0.75f});
  world.frame();
  // Subscribing must come before enabling, because Started and Performed are raised inside the
  // enable call, before another frame runs.
  rec.listen(stick, world.engine);
  asset->enable();  // mid-frame, after the action step
  EXPECT_EQ(stick.ReadValue<glm::vec2>(), glm::vec2(0.25f, 0.75f)) << "read at once";
  EXPECT_TRUE(stick.WasPerformedThisFrame());
  EXPECT_EQ(rec.seen, (std::vector<std::string>{"Stick:Started", "Stick:Performed"}));
  // Without the check the same stick is ignored until it moves.
  EXPECT_EQ(lazy.ReadValue<glm::vec2>(), glm::vec2(0, 0));
  world.frame(3);
  EXPECT_EQ(lazy.ReadValue<glm::vec2>(), glm::vec2(0, 0));
  world.devices.stick({0.5f, 0.5f});
  world.frame();
  EXPECT_EQ(lazy.ReadValue<glm::vec2>(), glm::vec2(0.5f, 0.5f));
}

TEST_F(ActionsTest, ButtonAlreadyHeldWhenEnabledWaitsForTheNextPress) {
  world.devices.keyDown(Key::Space);
  world.frame();
  asset->enable();
  world.frame(2);
  EXPECT_FALSE(jump.IsPressed());
  EXPECT_FALSE(jump.WasPerformedThisFrame());
  // The action never counted the held key as a press, so letting go of it must not be reported as
  // a release either.
  world.devices.keyUp(Key::Space);
  world.frame();
  EXPECT_FALSE(jump.WasReleasedThisFrame());
  world.devices.keyDown(Key::Space);
  world.frame();
  EXPECT_TRUE(jump.WasPerformedThisFrame());
}

TEST_F(ActionsTest, BeforeEnablingEverythingReadsZeroAndUnpressed) {
  rec.listen(stick, world.engine);
  rec.listen(jump, world.engine);
  world.devices.stick({1, 0});
  world.devices.keyDown(Key::Space);
  world.devices.keyDown(Key::F);
  // 30 frames is more than the 24 a hold needs, so even Hold would have had time to perform if
  // disabled actions were listening.
  world.frame(30);
  EXPECT_FALSE(asset->enabled());
  for (InputAction* a : *asset) {
    EXPECT_FALSE(a->enabled()) << a->name();
    EXPECT_FALSE(a->IsPressed()) << a->name();
    EXPECT_FALSE(a->WasPerformedThisFrame()) << a->name();
    EXPECT_FALSE(a->WasPressedThisFrame()) << a->name();
    EXPECT_EQ(a->phase(), ActionPhase::Disabled);
  }
  EXPECT_EQ(stick.ReadValue<glm::vec2>(), glm::vec2(0, 0));
  EXPECT_FLOAT_EQ(jump.ReadValue<float>(), 0.0f);
  EXPECT_TRUE(rec.seen.empty());
}

TEST_F(ActionsTest, DisablingCancelsWhatIsInProgressAndReadsZero) {
  asset->enable();
  rec.listen(stick, world.engine);
  rec.listen(jump, world.engine);
  world.devices.stick({1, 0});
  world.devices.keyDown(Key::Space);
  world.frame();
  // The cancels are raised inside this call, as the checks follow without another frame. Jump
  // performed earlier in this same frame, yet its poll reads false once it is disabled.
  asset->findMap("Play", true)->disable();
  EXPECT_EQ(rec.count("Stick:Canceled"), 1);
  EXPECT_EQ(rec.count("Jump:Canceled"), 1);
  EXPECT_EQ(stick.ReadValue<glm::vec2>(), glm::vec2(0, 0));
  EXPECT_FALSE(jump.IsPressed());
  EXPECT_FALSE(jump.WasPerformedThisFrame());
  EXPECT_TRUE(asset->findAction("Menu/Back", true)->enabled()) << "only the one map";
  // The stick is still deflected on the device, so this frame would start the action again if it
  // were still listening.
  world.frame();
  EXPECT_EQ(stick.ReadValue<glm::vec2>(), glm::vec2(0, 0));
  EXPECT_EQ(rec.count("Stick:Started"), 1) << "a disabled action hears nothing";
}

TEST_F(ActionsTest, EnablePerAssetAndPerMap) {
  auto& play = *asset->findMap("Play", true);
  auto& menu = *asset->findMap("Menu", true);
  menu.enable();
  EXPECT_TRUE(menu.enabled());
  EXPECT_FALSE(play.enabled());
  // One enabled map is enough for the asset to count as enabled, even though the other is off.
  EXPECT_TRUE(asset->enabled());
  asset->enable();
  EXPECT_TRUE(play.enabled());
  asset->disable();
  EXPECT_FALSE(menu.enabled());
  EXPECT_FALSE(asset->enabled());
  EXPECT_EQ(world.actions.enabledCount(), 0u);
}

TEST_F(ActionsTest, ReadingTheWrongValueTypeIsAnError) {
  asset->enable();
  // The type asked for must match the action's own: a stick is not reduced to a float, and a
  // button is not widened to a vector.
  EXPECT_THROW(stick.ReadValue<float>(), std::logic_error);
  EXPECT_THROW(jump.ReadValue<glm::vec2>(), std::logic_error);
}

TEST_F(ActionsTest, ASubscriberThatThrowsIsLoggedAndTheOthersStillHear) {
  asset->enable();
  // The throwing subscriber is added first, so the second one is reached only if the exception is
  // caught for each subscriber separately.
  jump.performed.add([](const auto&) { throw std::runtime_error("boom"); });
  int heard = 0;
  jump.performed.add([&](const auto&) { ++heard; });
  engine::log::Capture log;
  world.devices.keyDown(Key::Space);
  world.frame();
  EXPECT_EQ(heard, 1);
  EXPECT_TRUE(log.contains("action \"Jump\" Performed subscriber failed: boom"));
}

TEST_F(ActionsTest, ASubscriberMayDisableTheActionItHears) {
  asset->enable();
  rec.listen(jump, world.engine);
  // Disabling inside Started raises Canceled at once and drops the Performed that a plain button
  // would otherwise raise in the same frame.
  jump.started.add([&](const auto&) { jump.disable(); });
  world.devices.keyDown(Key::Space);
  world.frame();
  EXPECT_FALSE(jump.enabled());
  EXPECT_FALSE(jump.WasPerformedThisFrame());
  EXPECT_EQ(rec.seen, (std::vector<std::string>{"Jump:Started", "Jump:Canceled"}));
}

TEST_F(ActionsTest, DestroyingAnEnabledAssetLeavesNothingForTheSystem) {
  asset->enable();
  EXPECT_EQ(world.actions.enabledCount(), 5u);
  // From here the references held by the fixture are dangling and must not be used.
  asset.reset();
  EXPECT_EQ(world.actions.enabledCount(), 0u);
  world.devices.keyDown(Key::Space);
  // There is nothing to expect after this frame: it passes by running without touching the
  // destroyed actions, although a key bound to one of them has just gone down.
  world.frame();
}

}  // namespace
