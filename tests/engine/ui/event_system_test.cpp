/*
 * Sends pointer samples through an event system and compares the recorded events in exact order.
 * Pads passes samples to process() by hand, ButtonWorld puts a button with counted calls on the
 * right half, and the last test lets the devices supply the samples through engine.step(). A press
 * fixes the target for its pointer id, and later moves and the release go to that target whatever
 * lies under the pointer. The events gather in one shared list, so a test that checks a second
 * sequence clears it first.
 */
#include "engine/core/persistent_call.h"
#include "engine/core/scene_object.h"
#include "engine/input/action_system.h"
#include "engine/input/devices.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui.h"
#include "ui_fixture.h"

using namespace uitest;
using engine::ui::PointerPhase;
using engine::ui::PointerSample;
using Events = std::vector<std::string>;

namespace {

// A pad on the left half and a button on the right half of one canvas, with an event system.
struct Pads : UiWorld {
  engine::ui::EventSystem* es;
  engine::SceneObject* pad;
  engine::SceneObject* other;
  // The halves meet at x = 400: a press at x = 100 lands on the pad, one at x = 600 or 700 on the
  // other control, and {900, 900} lies outside both.
  Pads() {
    es = scene().createObject("ES").addComponent<engine::ui::EventSystem>();
    auto& c = canvas("Canvas");
    pad = &box("Pad", c.object(), {0, 0}, {400, 600}).object();
    other = &box("Other", c.object(), {400, 0}, {400, 600}).object();
    pad->addComponent<Recorder>();
    other->addComponent<Recorder>();
  }
  void send(int id, PointerPhase phase, glm::vec2 at) { es->process(PointerSample{id, phase, at}); }
};

// A drag reports the distance from the previous sample, not from the press: 100 to 150 gives 50,
// then 150 to 600 gives 450. A stationary sample reports nothing. The release at y = 120 is 10
// below the last sample, so a final drag comes before the up, and no click follows because the
// pointer is over the other control.
TEST(UiEventSystem, DragBelongsToTheControlWhereThePressBegan) {
  Pads w;
  w.send(1, PointerPhase::Down, {100, 100});
  w.send(1, PointerPhase::Moved, {150, 110});
  w.send(1, PointerPhase::Moved, {600, 110});  // now over the other control
  w.send(1, PointerPhase::Stationary, {600, 110});
  w.send(1, PointerPhase::Up, {600, 120});
  EXPECT_EQ(events(), (Events{"Pad:down", "Pad:drag 50,10", "Pad:drag 450,0", "Pad:drag 0,10", "Pad:up"}));

  // Starting on the other control and moving over the pad never reaches the pad.
  events().clear();
  w.send(2, PointerPhase::Down, {600, 100});
  w.send(2, PointerPhase::Moved, {100, 100});
  w.send(2, PointerPhase::Up, {100, 100});
  EXPECT_EQ(events(), (Events{"Other:down", "Other:drag -500,0", "Other:up"}));
}

// Three presses on the pad: the first is released in place and clicks, the second is released over
// the other control and gets a drag and an up, and the third is cancelled, which gives an up but
// no click even though the pointer never moved.
TEST(UiEventSystem, ClickNeedsTheReleaseOverTheSameControlAndNoCancel) {
  Pads w;
  w.send(1, PointerPhase::Down, {100, 100});
  w.send(1, PointerPhase::Up, {100, 100});
  w.send(2, PointerPhase::Down, {100, 100});
  w.send(2, PointerPhase::Up, {700, 100});
  w.send(3, PointerPhase::Down, {100, 100});
  w.send(3, PointerPhase::Cancelled, {100, 100});
  EXPECT_EQ(events(), (Events{"Pad:down", "Pad:up", "Pad:click", "Pad:down", "Pad:drag 600,0", "Pad:up",
                              "Pad:down", "Pad:up"}));
}

TEST(UiEventSystem, FingersAreTrackedApartAndAPressOnNothingGoesNowhere) {
  Pads w;
  w.send(1, PointerPhase::Down, {100, 100});
  w.send(2, PointerPhase::Down, {700, 100});
  w.send(9, PointerPhase::Down, {900, 900});  // off every control
  EXPECT_EQ(w.es->pressTarget(1), w.pad);
  EXPECT_EQ(w.es->dragTarget(2), w.other);
  // A press that hits nothing is still tracked as down, but without a target. Moving that pointer
  // onto the pad later does not give it one, so its move and release add no events.
  EXPECT_TRUE(w.es->pointerDown(9));
  EXPECT_EQ(w.es->pressTarget(9), nullptr);
  w.send(2, PointerPhase::Moved, {710, 100});
  w.send(1, PointerPhase::Moved, {90, 100});
  w.send(9, PointerPhase::Moved, {100, 100});
  w.send(1, PointerPhase::Up, {90, 100});
  w.send(9, PointerPhase::Up, {100, 100});
  // The pad still gets its click after a drag of 10, since moving does not cancel a click as long
  // as the release is over the same control.
  EXPECT_EQ(events(), (Events{"Pad:down", "Other:down", "Other:drag 10,0", "Pad:drag -10,0", "Pad:up", "Pad:click"}));
  EXPECT_FALSE(w.es->pointerDown(1));
}

// The event goes to the nearest answering object above the hit: here the image is a child of
// the object that answers, and a hidden (disabled) graphic takes no press at all.
TEST(UiEventSystem, EventsReachTheNearestAnsweringAncestorAndHiddenGraphicsTakeNone) {
  Pads w;
  // The knob covers 10 to 30 on both axes of the pad, so the press at {20, 20} hits it first. It
  // has no recorder, which is why the events appear under the pad's name.
  auto& knob = w.box("Knob", *w.pad, {10, 10}, {20, 20});
  w.send(1, PointerPhase::Down, {20, 20});
  w.send(1, PointerPhase::Up, {20, 20});
  EXPECT_EQ(events(), (Events{"Pad:down", "Pad:up", "Pad:click"}));

  events().clear();
  knob.enabled(false);
  // The pad's own image lies under the knob and would take the press if only the knob were hidden.
  // Its recorder stays enabled, so the empty list shows that a graphic must be hit before an
  // object can answer.
  w.pad->getComponent<engine::ui::Image>()->enabled(false);
  w.send(2, PointerPhase::Down, {20, 20});
  w.send(2, PointerPhase::Up, {20, 20});
  EXPECT_EQ(events(), Events{});
}

// The second down of id 1 first ends its press on the pad with an up, then presses the other
// control. Disabling the system ends both remaining presses in the same way. None of these forced
// ends counts as a click.
TEST(UiEventSystem, ANewPressOfAnIdStillDownEndsTheOldOneAndDisablingEndsAll) {
  Pads w;
  w.send(1, PointerPhase::Down, {100, 100});
  w.send(1, PointerPhase::Down, {700, 100});
  w.send(2, PointerPhase::Down, {100, 100});
  w.es->enabled(false);
  EXPECT_EQ(events(), (Events{"Pad:down", "Pad:up", "Other:down", "Pad:down", "Other:up", "Pad:up"}));
  EXPECT_FALSE(w.es->pointerDown(1));
  EXPECT_FALSE(w.es->pointerDown(2));
}

// The first system is ruled out in two ways, once by its inactive object and once by its own
// enabled flag. It is made active again in between, so the second result rests on the flag alone.
TEST(UiEventSystem, TheCurrentOneIsTheFirstEnabledOnAnActiveObject) {
  UiWorld w;
  EXPECT_EQ(engine::ui::EventSystem::current(w.engine), nullptr);
  auto* a = w.scene().createObject("A").addComponent<engine::ui::EventSystem>();
  auto* b = w.scene().createObject("B").addComponent<engine::ui::EventSystem>();
  EXPECT_EQ(engine::ui::EventSystem::current(w.engine), a);
  a->object().setActive(false);
  EXPECT_EQ(engine::ui::EventSystem::current(w.engine), b);
  a->object().setActive(true);
  a->enabled(false);
  EXPECT_EQ(engine::ui::EventSystem::current(w.engine), b);
}

// The button on the right half runs its calls on a click, only while interactable.
struct ButtonWorld : Pads {
  engine::ui::Button* button;
  CallTarget* target;
  ButtonWorld() {
    auto& t = scene().createObject("Target");
    target = t.addComponent<CallTarget>();
    other->destroy();
    // A frame runs between destroying the old right half and placing the button on the same
    // rectangle.
    engine.step(1.0 / 60);
    auto& c = *engine::ui::Canvas::nearest(*pad);
    auto& b = box("Button", c.object(), {400, 0}, {400, 600});
    button = b.object().addComponent<engine::ui::Button>();
    engine::PersistentCall call;
    call.target = &t;
    call.component = "CallTarget";
    call.operation = "ping";
    // The same call is listed twice, so one click counts as two pings, which shows that the whole
    // list runs.
    button->onClick = {call, call};
  }
  void click(glm::vec2 at) {
    send(5, PointerPhase::Down, at);
    send(5, PointerPhase::Up, at);
  }
};

// Pings rise by 2 and the listener count by 1 for each accepted press. Only the first click and
// the last press() are accepted, hence 4 and 2 at the end.
TEST(UiButton, ClickRunsEveryCallOnlyWhileInteractable) {
  ButtonWorld w;
  int listened = 0;
  w.button->addListener([&listened] { ++listened; });
  w.click({600, 300});
  EXPECT_EQ(w.target->pings, 2);
  EXPECT_EQ(listened, 1);

  w.click({300, 300});  // on the pad, not the button
  w.send(5, PointerPhase::Down, {600, 300});
  // The press began on the button but ends over the pad, so it is no click.
  w.send(5, PointerPhase::Up, {300, 300});  // released off the button
  EXPECT_EQ(w.target->pings, 2);

  w.button->interactable = false;
  w.click({600, 300});
  // press() obeys the same condition as a click and reports a refusal by returning false.
  EXPECT_FALSE(w.button->press());
  EXPECT_EQ(w.target->pings, 2);

  w.button->interactable = true;
  // The button's own flag is true again here, so the refusal comes from the group alone. The group
  // sits on the button's own object.
  auto* group = w.button->object().addComponent<engine::ui::CanvasGroup>();
  group->interactable = false;
  w.click({600, 300});
  EXPECT_EQ(w.target->pings, 2);
  group->interactable = true;
  EXPECT_TRUE(w.button->press());
  EXPECT_EQ(w.target->pings, 4);
  EXPECT_EQ(listened, 2);
}

TEST(UiEventSystem, APressOnAControlIsTakenAndAPressOnAPlainImageIsNot) {
  ButtonWorld w;
  // Each call passes the samples of one frame, and an empty list stands for a frame in which no
  // pointer changed.
  auto frame = [&w](const std::vector<PointerSample>& pointers) { w.es->process(pointers); };
  frame({{5, PointerPhase::Down, {600, 300}}});  // on the button
  EXPECT_TRUE(w.es->pressTaken());
  EXPECT_FALSE(w.es->releaseTaken());
  frame({});
  EXPECT_FALSE(w.es->pressTaken()) << "only in the frame of the press";
  // Whether a release is taken depends on where the press began, not on where the pointer is now.
  // The reverse case follows: a press on the pad released over the button is not taken.
  frame({{5, PointerPhase::Up, {300, 300}}});  // released off it: still the button's press
  EXPECT_TRUE(w.es->releaseTaken());

  frame({{6, PointerPhase::Down, {300, 300}}});  // on the pad, which takes nothing
  EXPECT_FALSE(w.es->pressTaken());
  frame({{6, PointerPhase::Up, {600, 300}}});
  EXPECT_FALSE(w.es->releaseTaken());
  EXPECT_EQ(engine::ui::EventSystem::releaseTaken(w.engine), false);
}

TEST(UiButton, ABrokenCallIsLoggedAndTheOthersStillRun) {
  ButtonWorld w;
  // The capture must exist before the click, as it is searched for the message the failing call
  // leaves.
  engine::log::Capture capture;
  engine::PersistentCall broken = w.button->onClick[0];
  broken.operation = "nosuch";
  // The broken call goes in front of the two good ones, so the 2 pings prove that the list goes on
  // after a failure.
  w.button->onClick.insert(w.button->onClick.begin(), broken);
  w.click({600, 300});
  EXPECT_EQ(w.target->pings, 2);
  bool logged = false;
  for (auto& m : capture.messages()) logged = logged || m.find("nosuch") != std::string::npos;
  EXPECT_TRUE(logged);
}

// Wired to the devices, the event system sees touches and the left mouse button each frame.
TEST(UiEventSystem, AttachFeedsTouchesAndTheMouseFromTheDevices) {
  // Device changes are made between steps and turn into pointer events during the next step, so
  // each change is followed by its own step.
  Pads w;
  engine::input::Devices& devices = engine::input::attach(w.engine, {800, 600});
  engine::ui::attach(w.engine);
  devices.touchDown(4, {100, 100});
  w.engine.step(1.0 / 60);
  devices.touchMove(4, {120, 100});
  w.engine.step(1.0 / 60);
  w.engine.step(1.0 / 60);  // resting: no drag
  devices.touchUp(4, {120, 100});
  w.engine.step(1.0 / 60);
  EXPECT_EQ(events(), (Events{"Pad:down", "Pad:drag 20,0", "Pad:up", "Pad:click"}));

  events().clear();
  devices.mouseAt({700, 100});
  devices.mouseDown(engine::input::MouseButton::Left);
  w.engine.step(1.0 / 60);
  // mouseMove() takes a distance, unlike touchMove() and mouseAt(), which take a position. The
  // expected drag is therefore the same -5.
  devices.mouseMove({-5, 0});
  w.engine.step(1.0 / 60);
  devices.mouseUp(engine::input::MouseButton::Left);
  w.engine.step(1.0 / 60);
  EXPECT_EQ(events(), (Events{"Other:down", "Other:drag -5,0", "Other:up", "Other:click"}));
}

}  // namespace
