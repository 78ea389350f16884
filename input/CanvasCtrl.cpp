#include "input/CanvasCtrl.h"

#include <array>
#include <utility>

#include "engine/reflect/reflect.h"
#include "engine/ui/graphic.h"

namespace {

using Group = engine::Handle<engine::SceneObject> CanvasCtrl::*;

constexpr std::array<std::pair<Group, Op>, 8> groups{{
    {&CanvasCtrl::joystick, Op::Joystick},
    {&CanvasCtrl::rotate, Op::Rotate},
    {&CanvasCtrl::dash, Op::Dash},
    {&CanvasCtrl::f, Op::F},
    {&CanvasCtrl::space, Op::Space},
    {&CanvasCtrl::pause, Op::Pause},
    {&CanvasCtrl::r, Op::R},
    {&CanvasCtrl::notify, Op::Notify},
}};

}  // namespace

Op CanvasCtrl::CurState() const {
  Op state = Op::None;
  for (const auto& [group, flag] : groups)
    if (IsActive((this->*group).get())) state |= flag;
  return state;
}

void CanvasCtrl::CurState(Op value) {
  for (const auto& [group, flag] : groups) SetState((this->*group).get(), HasFlag(value, flag));
}

bool CanvasCtrl::IsActive(const engine::SceneObject* group) {
  if (!group) return true;
  bool shown = true;
  group->collect(engine::reflect::typeOf<engine::ui::Graphic>(), true,
                 [&shown](engine::Component* c) { shown = shown && c->enabled(); });
  return shown;
}

void CanvasCtrl::SetState(const engine::SceneObject* group, bool shown) {
  if (!group) return;
  group->collect(engine::reflect::typeOf<engine::ui::Graphic>(), true,
                 [shown](engine::Component* c) { c->enabled(shown); });
}

namespace {
const bool registered = [] {
  engine::reflect::Class<CanvasCtrl>("CanvasCtrl")
      .base<engine::Behaviour>()
      .field("joystick", &CanvasCtrl::joystick)
      .field("rotate", &CanvasCtrl::rotate)
      .field("dash", &CanvasCtrl::dash)
      .field("f", &CanvasCtrl::f)
      .field("space", &CanvasCtrl::space)
      .field("pause", &CanvasCtrl::pause)
      .field("r", &CanvasCtrl::r)
      .field("notify", &CanvasCtrl::notify)
      .property("CurState", static_cast<Op (CanvasCtrl::*)() const>(&CanvasCtrl::CurState),
                static_cast<void (CanvasCtrl::*)(Op)>(&CanvasCtrl::CurState));
  return true;
}();
}  // namespace
