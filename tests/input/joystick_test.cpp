// The touch joystick on a small canvas of its own: which touch drives it and what value it
// gives.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rectangle.h"
#include "engine/visual/camera.h"
#include "input/AdJoystick.h"
#include "overlay_world.h"

namespace {

using Fix::AdJoystick;
using Fix::AxisOptions;

// A joystick whose value a test can set, for the snapping rules.
class TestJoystick : public AdJoystick {
 public:
  // Sets the value without going through touches, so no dead zone or rim is applied.
  void setInput(glm::vec2 v) { input = v; }
};

// Runs while static objects are set up, before the tests start, and makes the type known to the
// reflection with its base.
const bool registered = [] {
  engine::reflect::Class<TestJoystick>("TestJoystick").base<AdJoystick>();
  return true;
}();

// Both anchors are the same point, so `size` is the rectangle's whole size and `at` is where its
// pivot lies relative to that point. With pivot (0, 0), size (400, 400) at (100, 100) covers
// 100..500.
engine::ui::Rectangle& rect(engine::SceneObject& o, glm::vec2 anchor, glm::vec2 pivot,
                            glm::vec2 size, glm::vec2 at) {
  auto* r = o.addComponent<engine::ui::Rectangle>();
  r->anchorMin = r->anchorMax = anchor;
  r->pivot = pivot;
  r->sizeDelta = size;
  r->anchoredPosition = at;
  return *r;
}

// The cases set these by designated initializers, which must follow the order of declaration;
// reordering the fields breaks them.
struct Options {
  float handleRange = 1;
  float deadZone = 0;
  AxisOptions axis = AxisOptions::Both;
  float scale = 1;
  bool cameraCanvas = false;  // drawn through a camera instead of over the screen
};

// In canvas units: the joystick's rectangle spans 100..500 on both axes, its background (half-
// size 100) is centred at (300, 300), and a button covers 450..550 x 100..200, overlapping the
// joystick's lower right corner. Screen pixels are canvas units times `scale`.
struct Joystick {
  inputtest::OverlayWorld world;
  // Filled in by the scene's builder; the components belong to the scene, so these pointers are
  // good while "pad" is loaded.
  TestJoystick* joystick = nullptr;
  engine::ui::Rectangle* handle = nullptr;
  engine::ui::Image* ownImage = nullptr;
  float scale = 1;

  explicit Joystick(Options options = {}) : scale(options.scale) {
    // The builder is stored in the world and runs at load. It keeps its own copy of `options` but
    // writes its results through `this`.
    world.source.code.scenes["pad"] = [this, options](engine::Scene& scene) {
      engine::SceneObject& canvasObject = scene.createObject("Canvas");
      auto* canvas = canvasObject.addComponent<engine::ui::Canvas>();
      canvas->constantScale(options.scale);
      if (options.cameraCanvas) {
        // The camera is moved and turned, so that screen points match canvas units only after a
        // conversion through it.
        engine::SceneObject& eye = scene.createObject("Eye");
        eye.transform().localPosition({3, 1, -2});
        eye.transform().localEulerAngles({10, 30, 0});
        canvas->camera = eye.addComponent<engine::Camera>();
        canvas->renderMode = engine::ui::RenderMode::ScreenSpaceCamera;
        canvas->planeDistance = 5;
      }
      engine::SceneObject& stick = scene.createObject("Joystick", &canvasObject.transform());
      rect(stick, {0, 0}, {0, 0}, {400, 400}, {100, 100});
      ownImage = stick.addComponent<engine::ui::Image>();
      // Transparent but present: the joystick takes touches only while this image is enabled, and
      // an alpha of 0 does not stop that.
      ownImage->color = {1, 1, 1, 0};
      joystick = stick.addComponent<TestJoystick>();
      joystick->m_ControlPath = "<Gamepad>/leftStick";
      joystick->handleRange = options.handleRange;
      joystick->deadZone = options.deadZone;
      joystick->axisOptions = options.axis;
      // With the pivot at (0.2, 0.7) the background's centre first lies at (300 + 0.3 x 200, 300 -
      // 0.2 x 200) = (360, 260). Only when the first frame moves the pivot to the middle does it
      // reach (300, 300), from which the cases measure.
      engine::SceneObject& bg = scene.createObject("Background", &stick.transform());
      // Off-centre pivot and handle anchors on purpose: the first frame recentres them.
      joystick->background = &rect(bg, {0.5f, 0.5f}, {0.2f, 0.7f}, {200, 200}, {0, 0});
      bg.addComponent<engine::ui::Image>();
      engine::SceneObject& h = scene.createObject("Handle", &bg.transform());
      handle = &rect(h, {0.1f, 0.9f}, {0, 0}, {50, 50}, {12, 34});
      h.addComponent<engine::ui::Image>();
      joystick->handle = handle;
      // Created after the joystick under the same canvas, so it lies on top where the two overlap
      // and takes the touches there.
      engine::SceneObject& button = scene.createObject("Button", &canvasObject.transform());
      rect(button, {0, 0}, {0, 0}, {100, 100}, {450, 100});
      button.addComponent<engine::ui::Image>();
    };
    world.load("pad");
  }
  // Touches are given to the devices in pixels: at scale 0.5 the centre (300, 300) becomes (150,
  // 150).
  glm::vec2 px(glm::vec2 units) const { return units * scale; }
  glm::vec2 handleOffset() const { return handle->anchoredPosition; }
};

// One frame of touch changes, in canvas units.
struct Change {
  enum Kind { Down, Move, Up } kind;
  int id;
  glm::vec2 at;
};
using Frame = std::vector<Change>;

struct Case {
  const char* name;
  Options options;
  std::vector<Frame> frames;  // each entry: the changes before one frame
  glm::vec2 value;            // the joystick's value after the last frame
  std::optional<glm::vec2> handle;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// Without it a failing case would print as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// All the changes reach the devices before a single frame runs. An empty list still runs one
// frame, which is how a case expresses a finger at rest.
void apply(Joystick& j, const Frame& frame) {
  for (const Change& c : frame) {
    const glm::vec2 p = j.px(c.at);
    if (c.kind == Change::Down) j.world.devices.touchDown(c.id, p);
    if (c.kind == Change::Move) j.world.devices.touchMove(c.id, p);
    if (c.kind == Change::Up) j.world.devices.touchUp(c.id, p);
  }
  j.world.frame();
}

void expectNear(glm::vec2 actual, glm::vec2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

constexpr glm::vec2 centre{300, 300};
const float rimDiag = 1 / std::sqrt(5.0f);  // direction of the offset (180, 90)

class JoystickCases : public ::testing::TestWithParam<Case> {};

TEST_P(JoystickCases, TakesTheFirstTouchOnItAndNothingElse) {
  const Case& c = GetParam();
  Joystick j(c.options);
  for (const Frame& f : c.frames) apply(j, f);
  expectNear(j.joystick->Input(), c.value);
  if (c.handle) expectNear(j.handleOffset(), *c.handle);
}

// The value is the finger's offset from the centre divided by the half-size 100: (350, 300) gives
// 0.5. The handle moves by value x 100 x range, so range -2, taken as 2, puts it at 100. (480,
// 390) is off the background but still on the joystick, so the length is held at 1, while (520,
// 300) is off the rectangle and releases. With one axis, the other is dropped before the limit
// applies: (180, 390) gives -1.2, limited to -1, where limiting the pair first would give -0.8.
const Case cases[] = {
    {"a finger that lands is not yet a drag",
     {},
     {{{Change::Down, 1, {350, 300}}}},
     {0, 0},
     glm::vec2(0, 0)},
    {"a moved finger drags",
     {},
     {{{Change::Down, 1, centre}}, {{Change::Move, 1, {350, 300}}}},
     {0.5f, 0},
     glm::vec2(50, 0)},
    {"a resting finger keeps the value",
     {},
     {{{Change::Down, 1, centre}}, {{Change::Move, 1, {300, 240}}}, {}, {}},
     {0, -0.6f},
     glm::vec2(0, -60)},
    {"the first finger decides",
     {},
     {{{Change::Down, 1, centre}, {Change::Down, 2, centre}},
      {{Change::Move, 1, {350, 300}}, {Change::Move, 2, {300, 250}}}},
     {0.5f, 0},
     std::nullopt},
    {"the first finger lifting releases although the second moves",
     {},
     {{{Change::Down, 1, centre}, {Change::Down, 2, centre}},
      {{Change::Move, 1, {350, 300}}},
      {{Change::Up, 1, {350, 300}}, {Change::Move, 2, {300, 250}}}},
     {0, 0},
     glm::vec2(0, 0)},
    {"then the second one drives it",
     {},
     {{{Change::Down, 1, centre}, {Change::Down, 2, centre}},
      {{Change::Up, 1, centre}},
      {{Change::Move, 2, {300, 250}}}},
     {0, -0.5f},
     std::nullopt},
    {"at the rim the length is 1",
     {},
     {{{Change::Down, 1, centre}}, {{Change::Move, 1, {400, 300}}}},
     {1, 0},
     glm::vec2(100, 0)},
    {"beyond the rim the length stays 1 and the direction follows",
     {},
     {{{Change::Down, 1, centre}}, {{Change::Move, 1, {480, 390}}}},
     {2 * rimDiag, rimDiag},
     glm::vec2(200 * rimDiag, 100 * rimDiag)},
    {"sliding off the rectangle releases",
     {},
     {{{Change::Down, 1, centre}},
      {{Change::Move, 1, {350, 300}}},
      {{Change::Move, 1, {520, 300}}}},
     {0, 0},
     glm::vec2(0, 0)},
    {"an offset equal to the dead zone is zero",
     {.deadZone = 0.5f},
     {{{Change::Down, 1, centre}}, {{Change::Move, 1, {350, 300}}}},
     {0, 0},
     glm::vec2(0, 0)},
    {"above the dead zone the value is not rescaled",
     {.deadZone = 0.5f},
     {{{Change::Down, 1, centre}}, {{Change::Move, 1, {300, 360}}}},
     {0, 0.6f},
     std::nullopt},
    {"horizontal only: y is zero",
     {.axis = AxisOptions::Horizontal},
     {{{Change::Down, 1, centre}}, {{Change::Move, 1, {350, 380}}}},
     {0.5f, 0},
     glm::vec2(50, 0)},
    {"horizontal only: clamped to 1 beyond the rim",
     {.axis = AxisOptions::Horizontal},
     {{{Change::Down, 1, centre}}, {{Change::Move, 1, {180, 390}}}},
     {-1, 0},
     std::nullopt},
    {"vertical only: x is zero",
     {.axis = AxisOptions::Vertical},
     {{{Change::Down, 1, centre}}, {{Change::Move, 1, {350, 380}}}},
     {0, 0.8f},
     std::nullopt},
    {"a finger on an overlapping button is ignored",
     {},
     {{{Change::Down, 1, {470, 150}}}, {{Change::Move, 1, {480, 160}}}},
     {0, 0},
     std::nullopt},
    {"a finger on the button is passed over for the next one",
     {},
     {{{Change::Down, 1, {470, 150}}, {Change::Down, 2, centre}},
      {{Change::Move, 1, {480, 160}}, {Change::Move, 2, {350, 300}}}},
     {0.5f, 0},
     std::nullopt},
    {"negative range and dead zone act as their absolute values",
     {.handleRange = -2, .deadZone = -0.25f},
     {{{Change::Down, 1, centre}}, {{Change::Move, 1, {350, 300}}}},
     {0.5f, 0},
     glm::vec2(100, 0)},
    {"a negative dead zone still zeroes small offsets",
     {.deadZone = -0.25f},
     {{{Change::Down, 1, centre}}, {{Change::Move, 1, {320, 300}}}},
     {0, 0},
     std::nullopt},
    {"through a camera canvas the value is the same",
     {.cameraCanvas = true},
     {{{Change::Down, 1, centre}}, {{Change::Move, 1, {350, 260}}}},
     {0.5f, -0.4f},
     glm::vec2(50, -40)},
    {"the canvas's scale: offsets in background half-sizes",
     {.scale = 0.5f},
     {{{Change::Down, 1, centre}}, {{Change::Move, 1, {350, 260}}}},
     {0.5f, -0.4f},
     glm::vec2(50, -40)},
};

INSTANTIATE_TEST_SUITE_P(Touches, JoystickCases, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           std::string n = info.param.name;
                           // GoogleTest accepts only letters, digits and underscores here and
                           // needs distinct names, so two cases must not differ in punctuation
                           // alone. The cast matters because isalnum is undefined for negative
                           // char values.
                           for (char& ch : n)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

TEST(JoystickTest, FirstFrameRecentresTheHandleAndMakesRangesNonNegative) {
  // No frame is run by hand: building the Joystick loads the scene, and the component's first
  // frame is already over when the checks begin.
  Joystick j({.handleRange = -1.5f, .deadZone = -0.1f});
  EXPECT_EQ(j.joystick->HandleRange(), 1.5f);
  EXPECT_FLOAT_EQ(j.joystick->DeadZone(), 0.1f);
  EXPECT_EQ(j.handle->anchorMin, glm::vec2(0.5f, 0.5f));
  EXPECT_EQ(j.handle->anchorMax, glm::vec2(0.5f, 0.5f));
  EXPECT_EQ(j.handle->pivot, glm::vec2(0.5f, 0.5f));
  EXPECT_EQ(j.handleOffset(), glm::vec2(0, 0));
  EXPECT_EQ(j.joystick->background->pivot, glm::vec2(0.5f, 0.5f));
  j.joystick->HandleRange(-3);
  EXPECT_EQ(j.joystick->handleRange, 3);
}

TEST(JoystickTest, TheValueReachesTheStickNextFrameAndReleasesToZero) {
  Joystick j;
  apply(j, {{Change::Down, 1, centre}});
  // The finger is 50 units above the centre, giving 0.5. The joystick sends its value after the
  // devices were updated in this frame, so the stick shows it one frame later.
  apply(j, {{Change::Move, 1, {300, 350}}});
  EXPECT_EQ(j.world.devices.gamepad().leftStick(), glm::vec2(0, 0))
      << "sent after the frame's work";
  apply(j, {});
  EXPECT_EQ(j.world.devices.gamepad().leftStick(), glm::vec2(0, 0.5f));
  apply(j, {{Change::Up, 1, {300, 350}}});
  apply(j, {});
  EXPECT_EQ(j.world.devices.gamepad().leftStick(), glm::vec2(0, 0));
}

TEST(JoystickTest, MouseInputDoesNothing) {
  Joystick j;
  j.world.devices.mouseAt(centre);
  j.world.devices.mouseDown(engine::input::MouseButton::Left);
  j.world.frame();
  // As a touch this drag would give 0.6. Two frames run after it, so that even a value sent late
  // would show on the stick.
  j.world.devices.mouseMove({60, 0});
  j.world.frame(2);
  EXPECT_EQ(j.joystick->Input(), glm::vec2(0, 0));
  EXPECT_EQ(j.world.devices.gamepad().leftStick(), glm::vec2(0, 0));
}

TEST(JoystickTest, WhileItsOwnImageIsDisabledTouchesAreIgnoredAndTheHandleStays) {
  Joystick j;
  apply(j, {{Change::Down, 1, centre}});
  apply(j, {{Change::Move, 1, {350, 300}}});
  ASSERT_EQ(j.handleOffset(), glm::vec2(50, 0));
  j.ownImage->enabled(false);
  // The finger stays down and moves while the image is off. The value goes to zero at once, and
  // the stick follows a frame later.
  apply(j, {{Change::Move, 1, {380, 300}}});
  EXPECT_EQ(j.joystick->Input(), glm::vec2(0, 0));
  EXPECT_EQ(j.handleOffset(), glm::vec2(50, 0)) << "the handle is left where it was";
  apply(j, {});
  EXPECT_EQ(j.world.devices.gamepad().leftStick(), glm::vec2(0, 0));
  j.ownImage->enabled(true);
  // The finger never lifted, so the drag goes on without a new landing: 90 / 100 = 0.9.
  apply(j, {{Change::Move, 1, {390, 300}}});
  EXPECT_NEAR(j.joystick->Input().x, 0.9f, 1e-5f);
}

TEST(JoystickTest, OutsideACanvasTheFirstFrameLogsTheError) {
  inputtest::OverlayWorld world;
  world.source.code.scenes["bare"] = [](engine::Scene& scene) {
    engine::SceneObject& o = scene.createObject("Stick");
    o.addComponent<engine::ui::Rectangle>();
    o.addComponent<AdJoystick>();
  };
  // The capture is set up before the load, or an error from the first frame would be lost.
  engine::log::Capture log;
  world.load("bare");
  world.frame();
  EXPECT_EQ(log.count("The Joystick is not placed inside a canvas"), 1);
  world.devices.touchDown(1, {960, 540});
  world.frame();
  world.devices.touchMove(1, {970, 540});
  world.frame(2);  // no background to measure against: released, and nothing breaks
  EXPECT_EQ(world.engine.find<AdJoystick>()->Input(), glm::vec2(0, 0));
}

TEST(JoystickTest, SnapFloat) {
  Joystick j;
  TestJoystick& s = *j.joystick;
  const struct {
    AxisOptions axis;
    glm::vec2 input;
    float horizontal, vertical;  // SnapFloat of x and of y
  } cases[] = {
      {AxisOptions::Both, {1, 1}, 1, 1},               // 45 degrees from up
      {AxisOptions::Both, {1, 0.2f}, 1, 0},            // about 78.7 degrees
      {AxisOptions::Both, {0.2f, -1}, 0, -1},          // about 168.7 degrees
      {AxisOptions::Both, {-0.3f, 0.9f}, 0, 1},        // about 18.4 degrees
      {AxisOptions::Both, {0, 0}, 0, 0},               // zero stays zero
      {AxisOptions::Horizontal, {0.01f, 0.9f}, 1, 1},  // one axis: the sign, whatever the angle
      {AxisOptions::Vertical, {-0.5f, -0.01f}, -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.input.x << "," << c.input.y);
    // SnapFloat works from the stored value's angle and from axisOptions as well as from its
    // argument, so both are set before each call.
    s.axisOptions = c.axis;
    s.setInput(c.input);
    EXPECT_EQ(s.SnapFloat(c.input.x, AxisOptions::Horizontal), c.horizontal);
    EXPECT_EQ(s.SnapFloat(c.input.y, AxisOptions::Vertical), c.vertical);
    // Asked for Both, a two-axis joystick returns the argument as it is: 0.2 stays 0.2 where
    // Horizontal gives 0. A one-axis joystick gives the sign here too: 0.01 becomes 1.
    EXPECT_EQ(s.SnapFloat(c.input.x, AxisOptions::Both),
              c.axis == AxisOptions::Both ? c.input.x : c.horizontal);
  }
  s.axisOptions = AxisOptions::Both;
  s.setInput({1, 0.2f});
  EXPECT_EQ(s.Direction(), glm::vec2(1, 0.2f)) << "no snapping unless asked";
  // (1, 0.2) lies about 78.7 degrees from up, near enough to the horizontal for y to snap to 0.
  s.snapX = s.snapY = true;
  EXPECT_EQ(s.Direction(), glm::vec2(1, 0));
  EXPECT_EQ(s.Input(), glm::vec2(1, 0.2f)) << "the value itself is never snapped";
}

}  // namespace
