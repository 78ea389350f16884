// The player's look, on the camera: "Rotate" pitches the camera (within -90..90 degrees) and
// turns the body about its own up axis, at `senifitas` degrees per unit of "Rotate" per second of
// scaled time. The sensitivity lives in the settings store under "curentlicin" (read on the first
// frame, written back every frame); the settings panel's slider shows a tenth of it and sets it
// through adjustspeed.
//
// Components that take the view over (liat, the story sequences) switch it off and on through
// its enabled state. Whatever they left the camera turned to, the view is taken over from there
// as soon as the look is back (enabled, and in every frame it runs): the body takes the view's
// yaw and the camera keeps only the pitch, so walking follows where the player looks and the
// view does not jump. With `kursormuncul` the scene shows a free cursor: the view stays put.
#pragma once

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/ui/slider.h"

class player : public engine::Behaviour {
 public:
  static constexpr const char* sensitivityKey = "curentlicin";
  static constexpr float defaultSensitivity = 100;

  float senifitas = defaultSensitivity;           // degrees per unit of "Rotate" per second
  engine::Handle<engine::Transform> playerbodyy;  // the body, yawed
  engine::Handle<engine::ui::Slider> sldr;        // the sensitivity slider of the settings panel
  bool kursormuncul = false;                      // a free cursor: no turning, slider untouched

  // The slider's value-changed handler: the sensitivity becomes ten times the slider's value.
  void adjustspeed(float newspeed);

  // The camera's current pitch in degrees.
  float pitch() const { return xrotate; }

  // Takes the view over from wherever someone else turned the camera: its yaw moves to the
  // body, its pitch becomes the look's own (within -90..90), a roll is dropped. The camera looks
  // where it looked before, up to that roll. Nothing happens when the camera holds the look's
  // own pitch already.
  void takeOverCamera();

 protected:
  void onEnable() override;
  void onFirstFrame() override;
  void onFrame() override;

 private:
  friend struct playerRegistration;
  float xrotate = 0;
};
