// Pointer events of the user interface and the interfaces through which components answer them.
//
// A component answers an event by deriving from its interface as well as from Component (or
// Behaviour); the event system calls every such component on the receiving object that is
// enabled on an active object. Which object receives an event:
//  - down: the nearest object, from the topmost hit upwards through its ancestors, that answers
//    down (or, failing one, that answers click); it becomes the press's target;
//  - drag: the nearest object from the topmost hit at the press upwards that answers drag; every
//    movement of the pointer until it is released goes there, wherever the pointer then is;
//  - up: the press's target, wherever the pointer is released;
//  - click: the nearest object that answers click from the topmost hit at the press, when the
//    pointer is released over the same object (a cancelled touch never clicks).
#pragma once

#include <glm/vec2.hpp>

namespace engine {
class SceneObject;
}

namespace engine::ui {

struct PointerEvent {
  int pointerId = 0;         // the finger's id, or mousePointer
  glm::vec2 position{0, 0};  // screen pixels, origin bottom left
  glm::vec2 delta{0, 0};     // movement since the previous event of this pointer (drags)
  glm::vec2 pressPosition{0, 0};
  // For the current call only: the topmost object hit where the pointer went down, and the
  // object the event is delivered to.
  SceneObject* pressHit = nullptr;
  SceneObject* target = nullptr;

  static constexpr int mousePointer = -1;
};

class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void onPointerDown(const PointerEvent& event) = 0;
};

class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void onPointerUp(const PointerEvent& event) = 0;
};

class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void onDrag(const PointerEvent& event) = 0;
};

class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void onPointerClick(const PointerEvent& event) = 0;
};

// A component that takes the presses made on its object for itself: a button, a slider, an
// on-screen button or stick. A press whose topmost hit is its object, or a child of it, belongs
// to the control; game code that reacts to the primary pointer anywhere on the screen (using the
// thing in front of the player, going on in a dialog) asks EventSystem::pressTaken and
// releaseTaken, so that a tap on a control is not also a tap on the world behind it. A plain
// image, a panel or a look pad takes nothing.
class PressTaker {
 public:
  virtual ~PressTaker() = default;
};

// Down, up and drag together, for controls that follow a press from start to end.
class PointerHandler : public PointerDownHandler, public PointerUpHandler, public DragHandler {};

}  // namespace engine::ui
