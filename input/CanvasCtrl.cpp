#include "input/CanvasCtrl.h"

#include <array>
#include <typeinfo>
#include <utility>
#include <vector>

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

// Whether a component is a graphic. The overlay reads its groups every frame, so each concrete
// type is classified once and then recognised by its type_info's address; a look-up through the
// member model or a dynamic_cast per component would cost more than the rest of the overlay.
bool isGraphic(const engine::Component& c) {
  thread_local std::vector<std::pair<const std::type_info*, bool>> known;
  const std::type_info* t = &typeid(c);
  for (const auto& [type, graphic] : known)
    if (type == t) return graphic;
  const bool graphic = dynamic_cast<const engine::ui::Graphic*>(&c) != nullptr;
  known.emplace_back(t, graphic);
  return graphic;
}

// Visits the graphics of `object` and its descendants, inactive ones included, until `visit`
// returns false; returns false if it stopped early.
template <class F>
bool eachGraphic(const engine::SceneObject& object, F& visit) {
  for (const auto& c : object.components())
    if (isGraphic(*c) && !visit(static_cast<engine::ui::Graphic&>(*c))) return false;
  for (const engine::Transform* child : object.transform().children())
    if (!eachGraphic(child->object(), visit)) return false;
  return true;
}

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
  auto enabled = [](engine::ui::Graphic& g) { return g.enabled(); };
  return eachGraphic(*group, enabled);
}

void CanvasCtrl::SetState(const engine::SceneObject* group, bool shown) {
  if (!group) return;
  auto set = [shown](engine::ui::Graphic& g) {
    g.enabled(shown);
    return true;
  };
  eachGraphic(*group, set);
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
      .property("CurState", &CanvasCtrl::CurState, &CanvasCtrl::CurState);
  return true;
}();
}  // namespace
