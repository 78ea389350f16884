// The look pad, the round buttons and the overlay's single event system, on small canvases
// built in code.
#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rectangle.h"
#include "input/CanvasCtrl.h"
#include "input/InputInject.h"
#include "input/OnScreenButton.h"
#include "input/OnScreenTouchPad.h"
#include "input/OneES.h"
#include "overlay_world.h"

namespace {

using OnScreenInput::OnScreenButton;
using OnScreenInput::OnScreenTouchPad;

// With anchors and pivot all at (0, 0), the anchored position is the lower left corner and
// sizeDelta is the full size. For example, {1200, 100} with {200, 200} covers x 1200..1400 and y
// 100..300.
engine::ui::Rectangle& place(engine::SceneObject& o, glm::vec2 min, glm::vec2 size) {
  auto* r = o.addComponent<engine::ui::Rectangle>();
  r->anchorMin = r->anchorMax = r->pivot = {0, 0};
  r->sizeDelta = size;
  r->anchoredPosition = min;
  return *r;
}

// The defaults describe a working pad, and each test names just the option it changes.
struct PadOptions {
  bool image = true;
  bool invisible = true;
  float sensitivity = 1;
};

// A canvas with an event system, a pad over x 0..1000 and a button at 1200..1400 x 100..300
// that holds the space key.
struct PadWorld {
  inputtest::OverlayWorld world;
  OnScreenTouchPad* pad = nullptr;
  // Stays null when the options ask for no image. Both pointers are filled by the scene builder,
  // so they are usable once the constructor has returned.
  engine::ui::Image* padImage = nullptr;

  explicit PadWorld(PadOptions options = {}) {
    // The builder is stored in the world and keeps this object's address, so a PadWorld has to
    // stay where it was constructed until the scene has loaded.
    world.source.code.scenes["pad"] = [this, options](engine::Scene& scene) {
      engine::SceneObject& canvas = scene.createObject("Canvas");
      canvas.addComponent<engine::ui::Canvas>();
      scene.createObject("EventSystem", &canvas.transform())
          .addComponent<engine::ui::EventSystem>();
      // Filled while inactive, so its creation sees the fields.
      engine::SceneObject& p = scene.createObject("Pad", &canvas.transform());
      p.setActive(false);
      place(p, {0, 0}, {1000, 1080});
      if (options.image) {
        padImage = p.addComponent<engine::ui::Image>();
        // An uncommon colour, so that a test can tell whether the pad has overwritten it.
        padImage->color = {0.2f, 0.4f, 0.6f, 0.8f};
      }
      pad = p.addComponent<OnScreenTouchPad>();
      pad->m_ControlPath = "<Mouse>/delta";
      pad->invisible = options.invisible;
      pad->sensitivity = options.sensitivity;
      p.setActive(true);
      engine::SceneObject& b = scene.createObject("Button", &canvas.transform());
      place(b, {1200, 100}, {200, 200});
      b.addComponent<engine::ui::Image>();
      b.addComponent<OnScreenButton>()->m_ControlPath = "<Keyboard>/space";
    };
    // Comes after the builder is registered, because the load runs it. It uses load rather than
    // start, which is the call that runs the game's start-up hooks.
    world.load("pad");
  }
  // A finger that goes down, then moves by each step, one frame apart; returns the mouse
  // movement seen in each frame after the last step's send.
  glm::vec2 drag(glm::vec2 from, glm::vec2 by) {
    world.devices.touchDown(1, from);
    world.frame();
    world.devices.touchMove(1, from + by);
    // The pad handles the move and sends its value in the first frame, and the mouse shows it in
    // the second. One frame would read too early, and a third would find the movement back at
    // zero.
    world.frame(2);
    return world.devices.mouse().delta();
  }
};

TEST(TouchPadTest, SendsEachDragMovementScaledBySensitivity) {
  const struct {
    float sensitivity;
    // With 2.5 the movement (-10, 4) becomes (-25, 10), so both axes and both signs are scaled;
    // with 0 the drag sends no movement.
    glm::vec2 by, seen;
  } cases[] = {{1, {30, 20}, {30, 20}}, {2.5f, {-10, 4}, {-25, 10}}, {0, {30, 20}, {0, 0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sensitivity);
    PadWorld w({.sensitivity = c.sensitivity});
    EXPECT_EQ(w.drag({500, 500}, c.by), c.seen);
    w.world.frame();
    EXPECT_EQ(w.world.devices.mouse().delta(), glm::vec2(0, 0)) << "a resting finger sends nothing";
  }
}

TEST(TouchPadTest, InvisibleMakesItsImageTransparentAndItStillTakesDrags) {
  PadWorld invisible;
  // The pad replaces the whole colour with white at alpha 0 and not just the alpha. The image
  // itself has to stay, since it is what receives the touches.
  EXPECT_EQ(invisible.padImage->color, (engine::Color{1, 1, 1, 0}));
  EXPECT_EQ(invisible.drag({500, 500}, {5, 5}), glm::vec2(5, 5));

  PadWorld visible({.invisible = false});
  EXPECT_EQ(visible.padImage->color, (engine::Color{0.2f, 0.4f, 0.6f, 0.8f}));
}

// The drag is the one that gives (30, 20) with an image. Here nothing under the finger can be hit,
// and the pad does not add an image for itself.
TEST(TouchPadTest, WithoutAnImageItIsLeftAloneAndGetsNoEvents) {
  PadWorld w({.image = false});
  EXPECT_EQ(w.drag({500, 500}, {30, 20}), glm::vec2(0, 0));
}

// The press at (1300, 200) lands on the button, which keeps the drag until the finger lifts.
TEST(TouchPadTest, ADragThatBeganOnAnotherControlDoesNotTurnTheView) {
  PadWorld w;
  w.world.devices.touchDown(1, {1300, 200});
  w.world.frame();
  w.world.devices.touchMove(1, {900, 200});  // onto the pad
  w.world.frame(2);
  EXPECT_EQ(w.world.devices.mouse().delta(), glm::vec2(0, 0));
  // This move starts and ends on the pad, so it would give (-50, -50) if the pad had taken the
  // finger over after the first move.
  w.world.devices.touchMove(1, {850, 150});
  w.world.frame(2);
  EXPECT_EQ(w.world.devices.mouse().delta(), glm::vec2(0, 0));
}

// The press belongs to the button it began on, so the key stays down while the finger is elsewhere
// and comes up when it lifts, even though it lifts over the pad.
TEST(OnScreenButtonTest, HoldsItsKeyFromThePressUntilTheRelease) {
  PadWorld w;
  w.world.devices.touchDown(1, {1300, 200});
  w.world.frame(2);
  EXPECT_TRUE(w.world.devices.keyboard().held(engine::input::Key::Space));
  w.world.devices.touchMove(1, {600, 600});  // off the button: still its press
  w.world.frame(2);
  EXPECT_TRUE(w.world.devices.keyboard().held(engine::input::Key::Space));
  w.world.devices.touchUp(1, {600, 600});
  w.world.frame(2);
  EXPECT_FALSE(w.world.devices.keyboard().held(engine::input::Key::Space));
  w.world.devices.touchDown(2, {500, 500});  // on the pad, not the button
  w.world.frame(2);
  EXPECT_FALSE(w.world.devices.keyboard().held(engine::input::Key::Space));
}

TEST(OnScreenButtonTest, DisablingItReleasesTheKey) {
  PadWorld w;
  w.world.devices.touchDown(1, {1300, 200});
  w.world.frame(2);
  ASSERT_TRUE(w.world.devices.keyboard().held(engine::input::Key::Space));
  // The finger is never lifted in this test, so the key can only come up because the button was
  // disabled. Otherwise it would remain held with no control left to release it.
  w.world.engine.find<OnScreenButton>()->enabled(false);
  w.world.frame(2);
  EXPECT_FALSE(w.world.devices.keyboard().held(engine::input::Key::Space));
}

// ---- one event system ------------------------------------------------------------------------

int activeEventSystems(const engine::Engine& e) {
  int n = 0;
  // Counts just those that are both active and enabled, so an event system that has stepped aside
  // adds nothing.
  for (auto* es : e.findAll<engine::ui::EventSystem>()) n += es->activeAndEnabled();
  return n;
}

// Two active event systems would compete for the same input, so exactly one must be active in both
// cases: the scene's own if it has one, else the overlay's.
TEST(OneESTest, TheOverlaysEventSystemStepsAsideForTheScenesOwn) {
  const struct {
    const char* scene;
    bool sceneHasOne;
  } cases[] = {{"withOwn", true}, {"withoutOwn", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scene);
    inputtest::OverlayWorld world;
    // Captured by reference and set while the scene loads inside world.start, so it is valid for
    // the checks below and stays null in the case without one.
    engine::ui::EventSystem* own = nullptr;
    world.source.code.scenes[c.scene] = [&own, c](engine::Scene& scene) {
      if (c.sceneHasOne)
        own = scene.createObject("SceneEvents").addComponent<engine::ui::EventSystem>();
    };
    world.start(c.scene);
    ASSERT_NE(InputInject::Ctrl(), nullptr);
    auto* oneES = InputInject::Ctrl()->object().getComponent<Fix::OneES>();
    ASSERT_NE(oneES, nullptr);
    ASSERT_TRUE(oneES->es);
    EXPECT_EQ(oneES->es->object().activeSelf(), !c.sceneHasOne);
    EXPECT_EQ(activeEventSystems(world.engine), 1);
    EXPECT_EQ(engine::ui::EventSystem::current(world.engine),
              c.sceneHasOne ? own : oneES->es.get());
  }
}

TEST(OneESTest, AnInactiveEventSystemIsNotCounted) {
  inputtest::OverlayWorld world;
  world.source.code.scenes["sleeping"] = [](engine::Scene& scene) {
    engine::SceneObject& o = scene.createObject("SceneEvents");
    o.addComponent<engine::ui::EventSystem>();
    // The scene does contain an event system, but an inactive one handles no events. If the
    // overlay's stepped aside for it, no event system would be left active.
    o.setActive(false);
  };
  world.start("sleeping");
  EXPECT_TRUE(InputInject::Ctrl()->object().getComponent<Fix::OneES>()->es->object().activeSelf());
  EXPECT_EQ(activeEventSystems(world.engine), 1);
}

}  // namespace
