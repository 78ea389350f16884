/*
 * Checks how input events become the state that a frame reads. The tests send events into a
 * Devices object, call update() once per simulated frame and then read the keyboard, mouse,
 * gamepad, touch and primary pointer state, so an event shows only after the next update. Two
 * parameterized suites replay tables of frames, one for button edges and one for touch phases. The
 * single tests cover movement, the primary pointer, control names and the attachment to an engine.
 * Within a table case one Devices object lives through all frames, because each expectation builds
 * on the state the earlier frames left.
 */
#include "engine/input/devices.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/action_system.h"

namespace engine::input {
namespace {

// A copy of a ButtonState's flags that can be compared as a whole. held is the state after the
// frame's events; the two edges are independent of it and can both be set in the same frame.
struct Edges {
  bool held, wentDown, wentUp;
  friend bool operator==(const Edges&, const Edges&) = default;
};

// Spells the flags out for failure messages, where gtest would otherwise show a plain struct as
// raw bytes.
std::string show(const Edges& e) {
  return std::string("held=") + (e.held ? "1" : "0") + " down=" + (e.wentDown ? "1" : "0") +
         " up=" + (e.wentUp ? "1" : "0");
}

Edges edges(const ButtonState& s) { return {s.held, s.wentDown, s.wentUp}; }

// One frame: the events sent before its update, then the state the button must show.
struct Frame {
  // Sent in this order before a single update, so {'d', 'u'} and {'u', 'd'} are different cases.
  // An empty list is a frame in which nothing happens.
  std::vector<char> events;  // 'd' down, 'u' up
  Edges expected;
};

// The name becomes the test's suffix through the generator at the end of the suite, so it must be
// unique and consist of letters, digits and underscores.
struct ButtonCase {
  const char* name;
  std::vector<Frame> frames;
  // gtest finds this by argument-dependent lookup and prints the case's name instead of the bytes
  // of the struct.
  friend void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.name; }
};

class ButtonEdgesTest : public ::testing::TestWithParam<ButtonCase> {};

// The same sequence must give the same edges on every kind of button the devices have.
TEST_P(ButtonEdgesTest, EveryButtonKindFollowsTheSequence) {
  const ButtonCase& c = GetParam();
  // Pairs the way to send a press or release with the way to read the button back, so one loop can
  // drive buttons that are reached through different methods.
  struct Kind {
    const char* name;
    std::function<void(Devices&, bool)> send;
    // The lambdas for this member spell out their reference return type. A deduced type would drop
    // the reference, and the std::function would then refer to a copy that is already gone.
    std::function<const ButtonState&(const Devices&)> read;
  };
  // The last entry sends left button events but reads primaryPointer(), so the pointer has to show
  // the same edges as a plain button, down to both edges for a tap within one frame.
  const std::vector<Kind> kinds = {
      {"key f", [](Devices& d, bool down) { down ? d.keyDown(Key::F) : d.keyUp(Key::F); },
       [](const Devices& d) -> const ButtonState& { return d.keyboard().key(Key::F); }},
      {"right mouse button",
       [](Devices& d, bool down) {
         down ? d.mouseDown(MouseButton::Right) : d.mouseUp(MouseButton::Right);
       },
       [](const Devices& d) -> const ButtonState& { return d.mouse().button(MouseButton::Right); }},
      {"pad start",
       [](Devices& d, bool down) {
         down ? d.padDown(PadButton::Start) : d.padUp(PadButton::Start);
       },
       [](const Devices& d) -> const ButtonState& { return d.gamepad().button(PadButton::Start); }},
      {"primary pointer by the left button",
       [](Devices& d, bool down) {
         down ? d.mouseDown(MouseButton::Left) : d.mouseUp(MouseButton::Left);
       },
       [](const Devices& d) -> const ButtonState& { return d.primaryPointer(); }},
  };
  for (const Kind& kind : kinds) {
    // Fresh devices for each kind, so that a button still held at the end of one run does not
    // reach the next.
    Devices devices;
    for (std::size_t f = 0; f < c.frames.size(); ++f) {
      for (char e : c.frames[f].events) kind.send(devices, e == 'd');
      // Runs for a frame without events too; that update is what ends the edges of the frame
      // before.
      devices.update();
      EXPECT_EQ(edges(kind.read(devices)), c.frames[f].expected)
          << kind.name << ", frame " << f + 1 << ": got " << show(edges(kind.read(devices)));
    }
  }
}

// In UpAndDownAgainInOneFrameStaysHeld the second frame starts held, takes 'u' and then 'd', and
// ends held with both edges set. Comparing held before and after that frame would miss both edges.
// An event that changes nothing, such as a down while held or an up without a down, sets no edge.
INSTANTIATE_TEST_SUITE_P(
    Sequences, ButtonEdgesTest,
    ::testing::Values(ButtonCase{"TapIsDownOneFrameAndUpTheNext",
                                 {{{'d'}, {true, true, false}},
                                  {{'u'}, {false, false, true}},
                                  {{}, {false, false, false}}}},
                      ButtonCase{"HeldKeepsNoEdges",
                                 {{{'d'}, {true, true, false}},
                                  {{}, {true, false, false}},
                                  {{}, {true, false, false}}}},
                      ButtonCase{"DownAndUpInOneFrameReportBothEdges",
                                 {{{'d', 'u'}, {false, true, true}}, {{}, {false, false, false}}}},
                      ButtonCase{"UpAndDownAgainInOneFrameStaysHeld",
                                 {{{'d'}, {true, true, false}},
                                  {{'u', 'd'}, {true, true, true}},
                                  {{}, {true, false, false}}}},
                      ButtonCase{"RepeatedDownWhileHeldIsNoNewPress",
                                 {{{'d'}, {true, true, false}}, {{'d'}, {true, false, false}}}},
                      ButtonCase{"UpWithoutDownIsNothing", {{{'u'}, {false, false, false}}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Devices, EventsWaitForTheNextUpdate) {
  Devices devices;
  devices.keyDown(Key::Space);
  // Both values are exact in binary floating point, so the comparisons below need no tolerance.
  devices.stick({0.5f, -0.25f});
  // Before the update the old state must still stand, so what a frame reads cannot change halfway
  // through it.
  EXPECT_FALSE(devices.keyboard().held(Key::Space));
  EXPECT_EQ(devices.gamepad().leftStick(), glm::vec2(0, 0));
  devices.update();
  EXPECT_TRUE(devices.keyboard().wentDown(Key::Space));
  EXPECT_EQ(devices.gamepad().leftStick(), glm::vec2(0.5f, -0.25f));
  devices.update();
  // The stick keeps its value; the key keeps being held without a new edge.
  EXPECT_EQ(devices.gamepad().leftStick(), glm::vec2(0.5f, -0.25f));
  EXPECT_TRUE(devices.keyboard().held(Key::Space));
  EXPECT_FALSE(devices.keyboard().wentDown(Key::Space));
}

// Each axis is limited to -1..1 on its own: {3, -2} becomes {1, -1}. Shortening the vector to
// length 1 would give about {0.83, -0.55} instead and fail here.
TEST(Devices, StickIsClampedPerAxis) {
  Devices devices;
  devices.stick({3, -2});
  devices.rightStick({-4, 0.5f});
  devices.update();
  EXPECT_EQ(devices.gamepad().leftStick(), glm::vec2(1, -1));
  EXPECT_EQ(devices.gamepad().rightStick(), glm::vec2(-1, 0.5f)) << "the right stick is its own";
}

// Movements add up between two updates and shift the position, which is then kept within the
// screen size given to the constructor. The delta reports the movement as it was sent, so at an
// edge it can be larger than the distance the pointer really went.
TEST(Devices, MouseMovementIsPerFrameAndMovesThePointerInsideTheScreen) {
  Devices devices({100, 50});
  // The position is 10,10 plus 5,2 plus 3,1, which is 18,13. The delta is 8,3, because the
  // placement by mouseAt() adds nothing to it.
  devices.mouseAt({10, 10});
  devices.mouseMove({5, 2});
  devices.mouseMove({3, 1});
  devices.update();
  EXPECT_EQ(devices.mouse().delta(), glm::vec2(8, 3));
  EXPECT_EQ(devices.mouse().position(), glm::vec2(18, 13));

  devices.update();
  EXPECT_EQ(devices.mouse().delta(), glm::vec2(0, 0)) << "movement belongs to one frame";
  EXPECT_EQ(devices.mouse().position(), glm::vec2(18, 13));

  // 18 + 500 is cut to 100 and 13 - 500 to 0. The screen's full width is thus a valid position,
  // not width minus one.
  devices.mouseMove({500, -500});
  devices.update();
  EXPECT_EQ(devices.mouse().delta(), glm::vec2(500, -500)) << "the movement is not cut at the edge";
  EXPECT_EQ(devices.mouse().position(), glm::vec2(100, 0));

  devices.mouseAt({40, 40});
  devices.update();
  EXPECT_EQ(devices.mouse().delta(), glm::vec2(0, 0)) << "placing the pointer is no movement";
  EXPECT_EQ(devices.mouse().position(), glm::vec2(40, 40));
}

// ---- touches -----------------------------------------------------------------------------------

std::string listOf(const Devices& d) {
  // Turns the list into one string such as "7:ended@1,1 2:moved@6,6", so a single comparison
  // checks ids, phases, positions and order together. Without touches the string is empty.
  std::string out;
  for (const Touch& t : d.touches()) {
    if (!out.empty()) out += " ";
    // The coordinates in the cases are whole numbers, so the casts to int lose nothing.
    out += std::to_string(t.id) + ":" + touchPhaseName(t.phase) + "@" +
           std::to_string(int(t.position.x)) + "," + std::to_string(int(t.position.y));
  }
  return out;
}

struct TouchCase {
  const char* name;
  // Per frame: the changes before the update ("d1 10 20" down, "m1 ..." move, "u1 ..." up,
  // "c1 ..." cancel), then the expected list.
  std::vector<std::pair<std::vector<std::string>, std::string>> frames;
  friend void PrintTo(const TouchCase& c, std::ostream* os) { *os << c.name; }
};

class TouchPhasesTest : public ::testing::TestWithParam<TouchCase> {};

// An ended or cancelled touch is still listed in the frame that reports it and is gone in the
// next. A finger that comes down again joins at the end of the list, as finger 7 does behind
// finger 2. A move to the place where the finger already is counts as stationary.
TEST_P(TouchPhasesTest, ListFollowsTheFingers) {
  Devices devices;
  const TouchCase& c = GetParam();
  for (std::size_t f = 0; f < c.frames.size(); ++f) {
    for (const std::string& change : c.frames[f].first) {
      char kind = change[0];
      int id = 0, x = 0, y = 0;
      // Every kind of change carries an id and two coordinates, even up and cancel. A string with
      // fewer numbers ends the test here instead of sending zeros.
      ASSERT_EQ(std::sscanf(change.c_str() + 1, "%d %d %d", &id, &x, &y), 3) << change;
      glm::vec2 p(x, y);
      if (kind == 'd') devices.touchDown(id, p);
      if (kind == 'm') devices.touchMove(id, p);
      if (kind == 'u') devices.touchUp(id, p);
      if (kind == 'c') devices.touchCancel(id, p);
    }
    devices.update();
    EXPECT_EQ(listOf(devices), c.frames[f].second) << "frame " << f + 1;
  }
}

// A finger shows one phase per frame, so a change that needs another phase waits for a later
// update. In LaterChangesOfAWaitingFingerWaitToo finger 1 goes down, up, down at 3,3 and moves to
// 4,4 before the first update. The frames then show began at 1,1, ended at 1,1 and began at 4,4,
// with the move folded into the second began. If only the up waited, the later down and move would
// overtake it.
INSTANTIATE_TEST_SUITE_P(
    Fingers, TouchPhasesTest,
    ::testing::Values(
        TouchCase{"AFullTouch",
                  {{{"d1 10 20"}, "1:began@10,20"},
                   {{}, "1:stationary@10,20"},
                   {{"m1 15 20"}, "1:moved@15,20"},
                   {{"m1 15 20"}, "1:stationary@15,20"},
                   {{"u1 16 21"}, "1:ended@16,21"},
                   {{}, ""}}},
        TouchCase{"DownAndUpInOneFrameShowBothPhases",
                  {{{"d4 1 1", "u4 2 2"}, "4:began@1,1"}, {{}, "4:ended@2,2"}, {{}, ""}}},
        TouchCase{"MovesInTheFirstFrameStayBegan", {{{"d1 1 1", "m1 5 5"}, "1:began@5,5"}}},
        TouchCase{"FingersKeepTheOrderTheyWentDown",
                  {{{"d7 1 1"}, "7:began@1,1"},
                   {{"d2 5 5"}, "7:stationary@1,1 2:began@5,5"},
                   {{"u7 1 1", "m2 6 6"}, "7:ended@1,1 2:moved@6,6"},
                   {{"d7 9 9"}, "2:stationary@6,6 7:began@9,9"}}},
        TouchCase{"SameFingerLiftedAndDownAgainInOneFrame",
                  {{{"d1 1 1"}, "1:began@1,1"},
                   {{"u1 1 1", "d1 8 8"}, "1:ended@1,1"},
                   {{}, "1:began@8,8"}}},
        TouchCase{"LaterChangesOfAWaitingFingerWaitToo",
                  {{{"d1 1 1", "u1 1 1", "d1 3 3", "m1 4 4"}, "1:began@1,1"},
                   {{}, "1:ended@1,1"},
                   {{}, "1:began@4,4"}}},
        TouchCase{"CancelledIsReportedOnce",
                  {{{"d3 1 1"}, "3:began@1,1"}, {{"c3 1 1"}, "3:cancelled@1,1"}, {{}, ""}}},
        TouchCase{"ChangesOfUnknownFingersAreIgnored", {{{"m9 1 1", "u9 1 1"}, ""}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The delta spans the whole frame, not just the last change: from 10,10 through 12,10 to 15,14 it
// is 5,4. A new touch has no earlier position to compare with and starts at 0,0.
TEST(Devices, TouchDeltaIsTheMovementSinceThePreviousFrame) {
  Devices devices;
  devices.touchDown(1, {10, 10});
  devices.update();
  EXPECT_EQ(devices.touches()[0].delta, glm::vec2(0, 0));
  devices.touchMove(1, {12, 10});
  devices.touchMove(1, {15, 14});
  devices.update();
  EXPECT_EQ(devices.touches()[0].delta, glm::vec2(5, 4));
  devices.update();
  EXPECT_EQ(devices.touches()[0].delta, glm::vec2(0, 0));
}

TEST(Devices, ATouchIsAPressAndItsEndAReleaseOfThePrimaryPointer) {
  Devices devices;
  devices.touchDown(1, {30, 40});
  devices.update();
  EXPECT_EQ(edges(devices.primaryPointer()), (Edges{true, true, false}));
  EXPECT_EQ(devices.pointerPosition(), glm::vec2(30, 40));
  EXPECT_TRUE(devices.anyKeyDown());

  // The pointer is already held by finger 1, so this down edge comes from the new touch and not
  // from a change of held. A repeated down of the same button gives no such edge.
  devices.touchDown(2, {50, 50});
  devices.update();
  EXPECT_TRUE(devices.primaryPointer().wentDown) << "a second finger is a press too";
  EXPECT_EQ(devices.pointerPosition(), glm::vec2(30, 40)) << "the first finger of the list leads";

  // An end and a cancel both lift the finger. Together they give one release, with held off
  // because no finger is left.
  devices.touchUp(1, {30, 40});
  devices.touchCancel(2, {50, 50});
  devices.update();
  EXPECT_EQ(edges(devices.primaryPointer()), (Edges{false, false, true}));
  devices.update();
  EXPECT_EQ(edges(devices.primaryPointer()), (Edges{false, false, false}));
}

// The trigger gives one press edge, then stays held until it is released. PadButton::A comes last,
// when the trigger is up, so a pointer that reacted to just any pad button would show it.
TEST(Devices, TheGamepadsRightTriggerPressesThePrimaryPointer) {
  Devices devices;
  devices.padDown(PadButton::RightTrigger);
  devices.update();
  EXPECT_EQ(edges(devices.primaryPointer()), (Edges{true, true, false}));
  devices.update();
  EXPECT_EQ(edges(devices.primaryPointer()), (Edges{true, false, false}));
  devices.padUp(PadButton::RightTrigger);
  devices.update();
  EXPECT_EQ(edges(devices.primaryPointer()), (Edges{false, false, true}));
  devices.padDown(PadButton::A);
  devices.update();
  EXPECT_EQ(edges(devices.primaryPointer()), (Edges{false, false, false})) << "other buttons do not";
}

TEST(Devices, KeysNeverPressThePrimaryPointerButCountAsAnyKey) {
  Devices devices;
  devices.keyDown(Key::Enter);
  devices.mouseDown(MouseButton::Right);
  devices.update();
  EXPECT_EQ(edges(devices.primaryPointer()), (Edges{false, false, false}));
  EXPECT_TRUE(devices.anyKeyDown());
  // Enter and the right button are still down here; anyKeyDown() reports presses of this frame
  // only.
  devices.update();
  EXPECT_FALSE(devices.anyKeyDown()) << "held keys are not a new press";

  struct Press {
    const char* name;
    std::function<void(Devices&)> send;
  };
  // Each source presses alone on fresh devices, so one that no longer counted could not hide
  // behind another.
  for (const Press& p : std::vector<Press>{
           {"key", [](Devices& d) { d.keyDown(Key::A); }},
           {"left button", [](Devices& d) { d.mouseDown(MouseButton::Left); }},
           {"right button", [](Devices& d) { d.mouseDown(MouseButton::Right); }},
           {"finger",
            [](Devices& d) {
              d.touchDown(1, {1, 1});
            }},
           {"pad button", [](Devices& d) { d.padDown(PadButton::A); }},
       }) {
    Devices fresh;
    p.send(fresh);
    fresh.update();
    EXPECT_TRUE(fresh.anyKeyDown()) << p.name;
  }
  Devices idle;
  idle.mouseMove({3, 3});
  idle.stick({1, 0});
  idle.update();
  EXPECT_FALSE(idle.anyKeyDown()) << "movement is no press";
}

// Case is ignored, but the name must be complete: "shift" does not stand for LeftShift. An unknown
// name gives nullopt, not a default control.
TEST(Devices, ControlNamesIgnoreCase) {
  EXPECT_EQ(keyFromName("leftShift"), Key::LeftShift);
  EXPECT_EQ(keyFromName("F"), Key::F);
  EXPECT_EQ(keyFromName("7"), Key::Digit7);
  EXPECT_EQ(keyFromName("shift"), std::nullopt);
  EXPECT_EQ(padButtonFromName("Start"), PadButton::Start);
  EXPECT_EQ(padButtonFromName("select"), std::nullopt);
  // A round trip through both lookups: each listed name must be the very spelling that keyName()
  // returns, so a second spelling for the same key would fail.
  for (const std::string& name : keyNames()) EXPECT_EQ(keyName(*keyFromName(name)), name);
}

// Attached to an engine, the devices update at the input step: what was sent before a frame is
// this frame's state for every later step of it, and a feeder of the update sends in time for the
// frame it runs in.
TEST(Devices, AttachedDevicesUpdateAtTheInputStep) {
  log::setConsole(false);
  Engine engine;
  Devices& devices = attach(engine, {640, 480});
  // The second call gives no size and must return the existing set with its 640 by 480 unchanged.
  EXPECT_EQ(&attach(engine), &devices) << "one set of devices per engine";
  EXPECT_EQ(engine.service<Devices>(), &devices);
  EXPECT_EQ(devices.screenSize(), glm::vec2(640, 480));
  std::vector<std::string> seen;
  // Reads edges and not held, so a press leaves one entry, marked with the frame that first saw
  // it. T going up is not recorded, which is why the expected list ends with frame 3.
  engine.addSystem(Stage::Actions, [&](Engine& e) {
    const std::string frame = std::to_string(e.time().frame);
    if (devices.keyboard().wentDown(Key::R)) seen.push_back(frame + " r down");
    if (devices.keyboard().wentUp(Key::R)) seen.push_back(frame + " r up");
    if (devices.keyboard().wentDown(Key::T)) seen.push_back(frame + " t down");
  });
  // Frame 1 sees R go down and frame 2 sees no edge. Frame 3 sees R go up together with T going
  // down, since the feeder presses T just before that frame's update.
  devices.keyDown(Key::R);
  engine.step(1.0 / 60);
  engine.step(1.0 / 60);
  devices.keyUp(Key::R);
  // The subscription is tied to this Lifetime: resetting the pointer ends it, so T is not pressed
  // again in frames 4 and 5.
  auto feeder = std::make_unique<Lifetime>();
  devices.beforeUpdate.add([&] { devices.keyDown(Key::T); }, feeder.get());
  engine.step(1.0 / 60);
  feeder.reset();
  // With the subscription still alive, the feeder would press T again after this release and the
  // last check would find it held.
  devices.keyUp(Key::T);
  engine.step(1.0 / 60);
  engine.step(1.0 / 60);
  EXPECT_EQ(seen, (std::vector<std::string>{"1 r down", "3 r up", "3 t down"}));
  EXPECT_FALSE(devices.keyboard().held(Key::T)) << "the feeder's subscription ended with it";
}

}  // namespace
}  // namespace engine::input
