#include "game/flow/MenuNavigation.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/input/devices.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rectangle.h"
#include "engine/ui/slider.h"

namespace {

using engine::input::Devices;
using engine::input::Key;
using engine::input::PadButton;

constexpr float stickPress = 0.5f;    // a stick past this counts as a press
constexpr double firstRepeat = 0.45;  // seconds held before the stick repeats
constexpr double nextRepeat = 0.16;

bool under(const engine::SceneObject* object, const engine::SceneObject& root) {
  for (const engine::Transform* t = object ? &object->transform() : nullptr; t; t = t->parent())
    if (&t->object() == &root) return true;
  return false;
}

}  // namespace

engine::ui::Selectable* MenuNavigation::item(int index) const {
  if (index < 0 || index >= static_cast<int>(items.size())) return nullptr;
  return items[static_cast<std::size_t>(index)].get();
}

bool MenuNavigation::usable(int index) const {
  const engine::ui::Selectable* s = item(index);
  return s && s->isInteractable();
}

bool MenuNavigation::select(int index) {
  if (!usable(index)) return false;
  selected_ = index;
  showSelection();
  return true;
}

void MenuNavigation::showSelection() {
  if (tinted_ == selected_) return;
  tint(tinted_, false);
  tint(selected_, true);
  tinted_ = selected_;
}

void MenuNavigation::tint(int index, bool on) {
  engine::ui::Selectable* s = item(index);
  engine::ui::Image* image = s ? s->object().getComponent<engine::ui::Image>() : nullptr;
  if (!image) return;
  const auto i = static_cast<std::size_t>(index);
  if (normal_.size() < items.size()) normal_.resize(items.size()), saved_.resize(items.size());
  if (on && !saved_[i]) normal_[i] = image->color, saved_[i] = true;
  if (saved_[i]) image->color = on ? selectedColor : normal_[i];
}

// A column shown again keeps its selection (back from a sub-panel, the player is where they
// left); the first time, the first usable item is taken on the first frame, once the items
// have come to life.
void MenuNavigation::onEnable() { showSelection(); }

void MenuNavigation::onDisable() {
  tint(tinted_, false);
  tinted_ = -1;
}

void MenuNavigation::move(int step) {
  const int n = static_cast<int>(items.size());
  if (n == 0) return;
  int at = selected_ < 0 ? (step > 0 ? -1 : n) : selected_;
  for (int tries = 0; tries < n; ++tries) {
    at = (at + step + n) % n;
    if (select(at)) return;
  }
}

// A centre that the pointer could not reach (a dark fade, another panel over it) cannot be
// pressed by a key either.
bool MenuNavigation::reachable(int index) {
  engine::ui::Selectable* s = item(index);
  auto* rect = s ? s->object().getComponent<engine::ui::Rectangle>() : nullptr;
  if (!rect) return true;
  engine::ui::raycastAll(engine(), rect->screenRect().center(), hits_);
  return hits_.empty() || under(hits_.front().object, s->object());
}

bool MenuNavigation::press() {
  if (!usable(selected_) || !reachable(selected_)) return false;
  auto* button = dynamic_cast<engine::ui::Button*>(item(selected_));
  return button && button->press();
}

int MenuNavigation::itemUnderPointer() {
  const Devices* devices = engine().service<Devices>();
  if (!devices) return -1;
  engine::ui::raycastAll(engine(), devices->pointerPosition(), hits_);
  if (hits_.empty()) return -1;
  for (int i = 0; i < static_cast<int>(items.size()); ++i)
    if (item(i) && under(hits_.front().object, item(i)->object())) return i;
  return -1;
}

// -1, 0 or 1 for a stick axis: once when it is pushed, then again at the repeat pace.
int MenuNavigation::stickDirection(float axis, int& held, double& repeatAt) {
  const int now = axis > stickPress ? 1 : axis < -stickPress ? -1 : 0;
  const double t = engine().time().unscaledNow;
  if (now == 0 || now != held) {
    held = now;
    repeatAt = t + firstRepeat;
    return now;
  }
  if (t >= repeatAt) {
    repeatAt = t + nextRepeat;
    return now;
  }
  return 0;
}

void MenuNavigation::onFrame() {
  const Devices* devices = engine().service<Devices>();
  if (!devices) return;
  const auto& keys = devices->keyboard();
  const auto& pad = devices->gamepad();
  if (!usable(selected_)) {
    // None yet, or the selected item went away (hidden, made unusable): take the next usable one.
    const int from = selected_ < 0 ? 0 : selected_;
    selected_ = -1;
    const int n = static_cast<int>(items.size());
    for (int i = 0; i < n; ++i)
      if (select((from + i) % n)) break;
    showSelection();
  }

  // The pointer selects what it moves over or presses on (a finger presses without moving).
  if (devices->mouse().delta() != glm::vec2(0, 0) || devices->primaryPointer().wentDown)
    if (int hovered = itemUnderPointer(); hovered >= 0) select(hovered);

  const glm::vec2 stick = pad.deviceStick();
  int vertical = stickDirection(stick.y, stickY_, repeatY_);
  if (keys.wentDown(Key::Up) || keys.wentDown(Key::W) || pad.button(PadButton::DpadUp).wentDown)
    vertical = 1;
  if (keys.wentDown(Key::Down) || keys.wentDown(Key::S) || pad.button(PadButton::DpadDown).wentDown)
    vertical = -1;
  if (vertical != 0) move(-vertical);  // up is towards the first item

  int horizontal = stickDirection(stick.x, stickX_, repeatX_);
  if (keys.wentDown(Key::Left) || keys.wentDown(Key::A) || pad.button(PadButton::DpadLeft).wentDown)
    horizontal = -1;
  if (keys.wentDown(Key::Right) || keys.wentDown(Key::D) ||
      pad.button(PadButton::DpadRight).wentDown)
    horizontal = 1;
  if (horizontal != 0 && usable(selected_) && reachable(selected_))
    if (auto* slider = dynamic_cast<engine::ui::Slider*>(item(selected_)))
      slider->value(slider->value() + static_cast<float>(horizontal) * sliderStep);

  if (keys.wentDown(Key::Enter) || pad.button(PadButton::A).wentDown) press();
}

namespace {
const bool registered = [] {
  engine::reflect::Class<MenuNavigation>("MenuNavigation")
      .base<engine::Behaviour>()
      .field("items", &MenuNavigation::items)
      .field("selectedColor", &MenuNavigation::selectedColor)
      .field("sliderStep", &MenuNavigation::sliderStep)
      .property("selected", &MenuNavigation::selected)
      .method("press", &MenuNavigation::press);
  return true;
}();
}  // namespace
