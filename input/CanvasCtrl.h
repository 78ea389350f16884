// The control overlay's root: shows and hides its eight control groups.
//
// A group is one scene object of the overlay with all its descendants. Hiding a group disables
// every graphic (image, label, ...) in it, inactive objects included; the objects stay active,
// so their components keep running, but nothing of the group is drawn or hit by the pointer.
// Reading CurState derives each group's flag from its graphics: a group reads as shown only
// while every graphic in it is enabled (a group without graphics, or without an object, reads
// as shown).
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "input/Op.h"

class CanvasCtrl : public engine::Behaviour {
 public:
  // The group roots, in flag order.
  engine::Handle<engine::SceneObject> joystick;
  engine::Handle<engine::SceneObject> rotate;
  engine::Handle<engine::SceneObject> dash;
  engine::Handle<engine::SceneObject> f;
  engine::Handle<engine::SceneObject> space;
  engine::Handle<engine::SceneObject> pause;
  engine::Handle<engine::SceneObject> r;
  engine::Handle<engine::SceneObject> notify;

  // The OR of the flags of the groups that are shown.
  Op CurState() const;
  // Shows the groups whose flag is set and hides the rest, in field order; bits of 256 and
  // above are ignored.
  void CurState(Op value);

 private:
  static bool IsActive(const engine::SceneObject* group);
  static void SetState(const engine::SceneObject* group, bool shown);
};
