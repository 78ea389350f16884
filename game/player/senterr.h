// The flashlight: the light on its own object follows the main camera at the fixed world offset
// it had on the first frame, and turns after the camera with a lag (each frame closing
// `speed` × frame time of the remaining angle, scaled time). "F" performed (held for the hold
// duration) toggles `senterin` with a click; the light takes the new state in the next frame.
// While the component is off, the light keeps its last state.
#pragma once

#include <glm/vec3.hpp>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/visual/light.h"

class senterr : public engine::Behaviour {
 public:
  bool senterin = false;  // the flashlight is on; the wake-up sequence writes it too
  engine::Handle<engine::audio::AudioSource> sentersfx;  // the switch's click

 protected:
  void onFirstFrame() override;
  void onFrame() override;

 private:
  friend struct senterrRegistration;

  glm::vec3 ofset{0};                            // own position minus the camera's, world axes
  engine::Handle<engine::SceneObject> sisenter;  // the main camera's object
  float speed = 3;                               // how fast the light turns after the camera
  engine::Handle<engine::Light> light_;
};
