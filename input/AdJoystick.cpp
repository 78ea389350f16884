#include "input/AdJoystick.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/input/devices.h"
#include "engine/reflect/reflect.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rectangle.h"
#include "engine/visual/camera.h"

namespace Fix {

namespace {

constexpr glm::vec2 centre{0.5f, 0.5f};

bool isSelfOrBelow(const engine::SceneObject* object, const engine::SceneObject& self) {
  for (; object; object = object->parent())
    if (object == &self) return true;
  return false;
}

// A zero-sized background has no reach: the offset along that axis counts as none.
float ratio(float offset, float reach) { return reach > 0 ? offset / reach : 0.0f; }

}  // namespace

float AdJoystick::Horizontal() const {
  return snapX ? SnapFloat(input.x, Fix::AxisOptions::Horizontal) : input.x;
}

float AdJoystick::Vertical() const {
  return snapY ? SnapFloat(input.y, Fix::AxisOptions::Vertical) : input.y;
}

void AdJoystick::HandleRange(float value) { handleRange = std::abs(value); }

void AdJoystick::DeadZone(float value) { deadZone = std::abs(value); }

void AdJoystick::onCreate() {
  rt = object().getComponent<engine::ui::Rectangle>();
  handleImage = object().getComponent<engine::ui::Image>();
}

void AdJoystick::onFirstFrame() {
  HandleRange(handleRange);
  DeadZone(deadZone);
  baseRect = object().getComponent<engine::ui::Rectangle>();
  canvas = engine::ui::Canvas::nearest(object());
  if (!canvas) engine::log::error("The Joystick is not placed inside a canvas");
  if (background) background->pivot = centre;
  if (handle) {
    handle->anchorMin = centre;
    handle->anchorMax = centre;
    handle->pivot = centre;
    handle->anchoredPosition = {0, 0};
  }
}

void AdJoystick::onFrame() { Scan(); }

// Only the first touch that lies on the joystick, and on nothing else of the user interface,
// counts; the list is read afresh each frame, so there is no latched press.
void AdJoystick::Scan() {
  input = {0, 0};
  if (handleImage && !handleImage->enabled()) return;
  const engine::input::Devices* devices = engine().service<engine::input::Devices>();
  if (!devices || devices->touches().empty()) return;
  if (!rt) {
    OnPointerUp();
    return;
  }
  // The layout does not change during the scan (a drag moves only the handle), so the
  // rectangle is laid out once for all touches.
  const engine::ui::Rect area = rt->screenRect();
  const std::vector<engine::input::Touch>& touches = devices->touches();
  for (std::size_t i = 0; i < touches.size(); ++i) {
    const engine::input::Touch& touch = touches[i];
    const glm::vec2 p = touch.position;
    // Both tests must pass; the cheap one first spares the ray cast of fingers elsewhere.
    if (!area.contains(p)) continue;
    engine::ui::raycastAll(engine(), p, rayResult);
    const bool onOther = std::any_of(
        rayResult.begin(), rayResult.end(),
        [this](const engine::ui::RaycastResult& r) { return !isSelfOrBelow(r.object, object()); });
    if (onOther) continue;
    if (touch.phase == engine::input::TouchPhase::Moved ||
        touch.phase == engine::input::TouchPhase::Stationary)
      Drag(p, area);
    else
      OnPointerUp();
    return;
  }
  OnPointerUp();
}

void AdJoystick::OnDrag(glm::vec2 position) {
  Drag(position, rt ? rt->screenRect() : engine::ui::Rect{});
}

// `area` is the joystick's own rectangle on the screen. Layouts walk the hierarchy, so each
// rectangle is laid out once here: the background's screen rectangle gives both its centre and,
// divided by the canvas's scale, its size in canvas units.
void AdJoystick::Drag(glm::vec2 position, const engine::ui::Rect& area) {
  cam.reset();
  if (canvas) cam = canvas->drawCamera();
  engine::ui::Rectangle* bg = background.get();
  const float s = canvas ? canvas->scaleFactor() : 1.0f;
  const engine::ui::Rect bgScreen = bg ? bg->screenRect() : engine::ui::Rect{};
  const glm::vec2 radius = bgScreen.size / s * 0.5f;
  if (rt && area.contains(position) && bg) {
    glm::vec2 c = bgScreen.min + bgScreen.size * bg->pivot;
    if (cam) c = glm::vec2(cam->worldToScreenPoint(bg->worldPoint(c)));
    input = {ratio(position.x - c.x, radius.x * s), ratio(position.y - c.y, radius.y * s)};
    FormatInput();
    const float m = glm::length(input);
    HandleInput(m, m > 0 ? input / m : glm::vec2(0, 0), radius, cam.get());
  } else {
    input = {0, 0};
  }
  if (handle) handle->anchoredPosition = handleRange * radius * input;
}

void AdJoystick::OnPointerUp() {
  input = {0, 0};
  if (handle) handle->anchoredPosition = {0, 0};
}

void AdJoystick::FormatInput() {
  if (axisOptions == Fix::AxisOptions::Horizontal)
    input.y = 0;
  else if (axisOptions == Fix::AxisOptions::Vertical)
    input.x = 0;
}

void AdJoystick::HandleInput(float magnitude, glm::vec2 normalised, glm::vec2 radius,
                             engine::Camera* camera) {
  (void)radius;
  (void)camera;
  if (magnitude <= deadZone)
    input = {0, 0};
  else if (magnitude > 1)
    input = normalised;
}

// With a single axis in use a non-zero component snaps to its sign. With both, the direction's
// angle from up decides: horizontally a component snaps to 0 within 22.5 degrees of the
// vertical, vertically within 22.5 degrees of the horizontal; the bounds themselves snap to
// the sign.
float AdJoystick::SnapFloat(float value, Fix::AxisOptions snapAxis) const {
  if (value == 0) return value;
  const float sign = value > 0 ? 1.0f : -1.0f;
  if (axisOptions != Fix::AxisOptions::Both) return sign;
  const float lengths = glm::length(input);  // times the up direction's length, 1
  float angle = 0;
  if (lengths >= 1e-15f)
    angle =
        std::acos(std::clamp(glm::dot(input, glm::vec2(0, 1)) / lengths, -1.0f, 1.0f)) * 57.29578f;
  switch (snapAxis) {
    case Fix::AxisOptions::Horizontal:
      return angle < 22.5f || angle > 157.5f ? 0.0f : sign;
    case Fix::AxisOptions::Vertical:
      return angle > 67.5f && angle < 112.5f ? 0.0f : sign;
    case Fix::AxisOptions::Both:
      break;
  }
  return value;
}

void AdJoystick::onAfterFrame() { SendValueToControl(input); }

namespace {
const bool registered = [] {
  using engine::reflect::Access;
  engine::reflect::Class<AdJoystick>("AdJoystick")
      .base<engine::input::OnScreenControl>()
      .field("handleRange", &AdJoystick::handleRange)
      .field("deadZone", &AdJoystick::deadZone)
      .field("axisOptions", &AdJoystick::axisOptions)
      .field("snapX", &AdJoystick::snapX)
      .field("snapY", &AdJoystick::snapY)
      .field("background", &AdJoystick::background, Access::Protected)
      .field("handle", &AdJoystick::handle)
      .field("m_ControlPath", &AdJoystick::m_ControlPath)
      .property("Horizontal", &AdJoystick::Horizontal)
      .property("Vertical", &AdJoystick::Vertical)
      .property("Direction", &AdJoystick::Direction)
      .property("HandleRange", &AdJoystick::HandleRange, &AdJoystick::HandleRange)
      .property("DeadZone", &AdJoystick::DeadZone, &AdJoystick::DeadZone)
      .property("AxisOptions", &AdJoystick::AxisOptions, &AdJoystick::AxisOptions)
      .property("SnapX", &AdJoystick::SnapX, &AdJoystick::SnapX)
      .property("SnapY", &AdJoystick::SnapY, &AdJoystick::SnapY)
      .method("OnPointerUp", &AdJoystick::OnPointerUp);
  return true;
}();
}  // namespace

}  // namespace Fix
