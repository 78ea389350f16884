// The overlay's touch joystick: a rectangle holding a background and a handle that follows one
// finger and writes a two-axis value into the control its path names ("<Gamepad>/leftStick").
//
// It does not wait for pointer events: each frame it scans the touch list itself, and the first
// touch (in the platform's order) that lies on the joystick's rectangle and on nothing of the
// user interface but the joystick drives it. A touch drags it from the frame after it began;
// a touch that began, ended or was cancelled, or no touch at all, releases it. The mouse is
// never scanned. The value (unsnapped, (0, 0) when released) is sent after all per-frame work,
// so actions read it from the next frame on. While the image on the joystick's own object is
// disabled (the overlay hides a group that way) touches are ignored and (0, 0) is sent.
//
// The value is the finger's offset from the background's centre in background half-sizes per
// axis (an oblong background reaches an ellipse): zero at or inside the dead zone, unchanged
// between it and the rim, of length 1 beyond the rim.
#pragma once

#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/input/on_screen_control.h"
#include "engine/ui/pointer.h"
#include "engine/ui/raycast.h"
#include "engine/ui/rectangle.h"
#include "input/AxisOptions.h"

namespace engine {
class Camera;
}
namespace engine::ui {
class Canvas;
class Image;
}  // namespace engine::ui

namespace Fix {

class AdJoystick : public engine::input::OnScreenControl, public engine::ui::PressTaker {
 public:
  float handleRange = 1;
  float deadZone = 0;
  Fix::AxisOptions axisOptions = Fix::AxisOptions::Both;
  bool snapX = false;
  bool snapY = false;
  // Registered as protected: scene data sets it, other components have no business with it.
  engine::Handle<engine::ui::Rectangle> background;
  engine::Handle<engine::ui::Rectangle> handle;
  std::string m_ControlPath;

  // Reads through SnapFloat when snapX / snapY is set; nothing sent to the control is snapped.
  float Horizontal() const;
  float Vertical() const;
  glm::vec2 Direction() const { return {Horizontal(), Vertical()}; }
  // The setters store the absolute value.
  float HandleRange() const { return handleRange; }
  void HandleRange(float value);
  float DeadZone() const { return deadZone; }
  void DeadZone(float value);
  Fix::AxisOptions AxisOptions() const { return axisOptions; }
  void AxisOptions(Fix::AxisOptions value) { axisOptions = value; }
  bool SnapX() const { return snapX; }
  void SnapX(bool value) { snapX = value; }
  bool SnapY() const { return snapY; }
  void SnapY(bool value) { snapY = value; }

  // The current value, before any snapping.
  glm::vec2 Input() const { return input; }

  // Screen points in pixels. Only the joystick's own scan calls these.
  void OnPointerDown(glm::vec2 position) { OnDrag(position); }
  void OnDrag(glm::vec2 position);
  void OnPointerUp();

  // -1, 0 or 1 for a component of the value (see the snapping rules in the .cpp).
  float SnapFloat(float value, Fix::AxisOptions snapAxis) const;

 protected:
  const std::string& controlPathInternal() const override { return m_ControlPath; }
  void controlPathInternal(std::string path) override { m_ControlPath = std::move(path); }

  void onCreate() override;
  void onFirstFrame() override;
  void onFrame() override;
  void onAfterFrame() override;

  // Applies the dead zone and the unit clamp to `input`; `magnitude` and `normalised` are the
  // offset's length and direction, `radius` the background's half-size in canvas units.
  virtual void HandleInput(float magnitude, glm::vec2 normalised, glm::vec2 radius,
                           engine::Camera* camera);
  // Zeroes the axis that axisOptions leaves out.
  void FormatInput();

  glm::vec2 input{0, 0};

 private:
  void Scan();
  void Drag(glm::vec2 position, const engine::ui::Rect& area);

  engine::Handle<engine::ui::Rectangle> baseRect;
  engine::Handle<engine::ui::Canvas> canvas;
  engine::Handle<engine::Camera> cam;
  std::vector<engine::ui::RaycastResult> rayResult;
  engine::Handle<engine::ui::Rectangle> rt;
  engine::Handle<engine::ui::Image> handleImage;
};

}  // namespace Fix
