/*
 * Queues input events and, once per update, applies them in order of arrival to the keyboard,
 * mouse, touch list and gamepad. The event functions pack their arguments into an Event whose code
 * has a different meaning for each kind, and apply() undoes that packing, so the two must change
 * together. After applying, update() derives the primary pointer and the any-key flag from the
 * devices, and both then stand until the next update.
 */
#include "engine/input/devices.h"

namespace engine::input {
namespace {

using Change = Touchscreen::Change;

}  // namespace

Devices::Devices(glm::vec2 screenSize) : screen_(screenSize) {}

void Devices::keyDown(Key key) { push({Event::Kind::KeyDown, static_cast<int>(key)}); }
void Devices::keyUp(Key key) { push({Event::Kind::KeyUp, static_cast<int>(key)}); }
void Devices::mouseDown(MouseButton button) {
  push({Event::Kind::MouseDown, static_cast<int>(button)});
}
void Devices::mouseUp(MouseButton button) {
  push({Event::Kind::MouseUp, static_cast<int>(button)});
}
// The two zeros fill code and id, so that the vector lands in value.
void Devices::mouseMove(glm::vec2 delta) { push({Event::Kind::MouseMove, 0, 0, delta}); }
void Devices::mouseAt(glm::vec2 position) { push({Event::Kind::MouseAt, 0, 0, position}); }
void Devices::touchDown(int id, glm::vec2 p) {
  push({Event::Kind::Touch, static_cast<int>(Change::Down), id, p});
}
void Devices::touchMove(int id, glm::vec2 p) {
  push({Event::Kind::Touch, static_cast<int>(Change::Move), id, p});
}
void Devices::touchUp(int id, glm::vec2 p) {
  push({Event::Kind::Touch, static_cast<int>(Change::Up), id, p});
}
void Devices::touchCancel(int id, glm::vec2 p) {
  push({Event::Kind::Touch, static_cast<int>(Change::Cancel), id, p});
}
// For sticks the code tells the source: 0 is the device's left stick, 1 the on-screen one, 2 the
// right stick. apply() tests the same numbers.
void Devices::stick(glm::vec2 value) { push({Event::Kind::Stick, 0, 0, value}); }
void Devices::onScreenStick(glm::vec2 value) { push({Event::Kind::Stick, 1, 0, value}); }
void Devices::rightStick(glm::vec2 value) { push({Event::Kind::Stick, 2, 0, value}); }
void Devices::padDown(PadButton button) { push({Event::Kind::PadDown, static_cast<int>(button)}); }
void Devices::padUp(PadButton button) { push({Event::Kind::PadUp, static_cast<int>(button)}); }

void Devices::apply(const Event& e) {
  switch (e.kind) {
    case Event::Kind::KeyDown:
      keyboard_.press(static_cast<Key>(e.code));
      break;
    case Event::Kind::KeyUp:
      keyboard_.release(static_cast<Key>(e.code));
      break;
    case Event::Kind::MouseDown:
      mouse_.press(static_cast<MouseButton>(e.code));
      break;
    case Event::Kind::MouseUp:
      mouse_.release(static_cast<MouseButton>(e.code));
      break;
    case Event::Kind::MouseMove:
      // The screen size is the one in force when the event is applied, not when it was queued.
      mouse_.move(e.value, screen_);
      break;
    case Event::Kind::MouseAt:
      mouse_.moveTo(e.value, screen_);
      break;
    case Event::Kind::Touch:
      touch_.apply(static_cast<Change>(e.code), e.id, e.value);
      break;
    case Event::Kind::Stick:
      if (e.code == 1)
        pad_.screenStick(e.value);
      else if (e.code == 2)
        pad_.rightStick(e.value);
      else
        pad_.stick(e.value);
      break;
    case Event::Kind::PadDown:
      pad_.press(static_cast<PadButton>(e.code));
      break;
    case Event::Kind::PadUp:
      pad_.release(static_cast<PadButton>(e.code));
      break;
  }
}

void Devices::update() {
  // Runs before the swap below, so that events pushed by subscribers still count for this frame.
  beforeUpdate.raise([] { return "input feeder failed"; });
  // The old edges must be cleared before the events are applied; done afterwards, this would wipe
  // the edges of the present frame.
  keyboard_.beginFrame();
  mouse_.beginFrame();
  touch_.beginFrame();
  pad_.beginFrame();
  // Applying never queues, but swap anyway so that a feeder called from elsewhere during the
  // update lands in the next frame rather than in a vector being walked.
  applying_.clear();
  // Swapping hands queue_ the emptied vector, so the storage of both is used again from frame to
  // frame.
  applying_.swap(queue_);
  for (const Event& e : applying_) apply(e);

  const ButtonState& left = mouse_.button(MouseButton::Left);
  const ButtonState& trigger = pad_.button(PadButton::RightTrigger);
  // Held and edges are joined separately, so they can disagree: releasing the trigger while the
  // left button stays down gives wentUp together with held.
  pointer_.held = left.held || touch_.anyDown() || trigger.held;
  pointer_.wentDown = left.wentDown || touch_.anyBegan() || trigger.wentDown;
  pointer_.wentUp = left.wentUp || touch_.anyEnded() || trigger.wentUp;
  anyKeyDown_ =
      keyboard_.anyWentDown() || mouse_.anyWentDown() || touch_.anyBegan() || pad_.anyWentDown();
}

glm::vec2 Devices::pointerPosition() const {
  return touch_.touches().empty() ? mouse_.position() : touch_.touches().front().position;
}

}  // namespace engine::input
