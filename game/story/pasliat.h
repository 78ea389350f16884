// A jump-scare object that hides itself once seen. Each frame while armed (`inijamsker`) a ray
// of `jarak` metres is cast from `mata` along its forward against the layers in `liatsiapa`;
// the first frame it meets a collider the object hides itself, "jamsker " and the name of the
// object hit are logged, and the scare is disarmed for good.
#pragma once

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "game/story/StoryLinks.h"

class pasliat : public engine::Behaviour {
 public:
  engine::Handle<engine::Transform> mata;  // the eye point; the ray runs along its forward
  float jarak = 5;                         // the ray's length, metres
  int liatsiapa = 0;                       // layers the ray can meet, one bit per layer
  bool inijamsker = false;                 // armed; cleared when the scare has fired

 protected:
  void onFrame() override;

 private:
  StoryLinks links_{*this};
};
