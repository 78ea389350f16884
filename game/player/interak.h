// The base of everything the player can act on. A story type derives from it, sets
// `promptMasage` in the scene data and overrides interaksi(); the scene object that carries it
// has a collider on a layer the interaction ray sees. While the player aims at it within reach,
// playerInterak shows the prompt and, on a release of the primary pointer, calls interaksi().
#pragma once

#include <string>

#include "engine/core/component.h"

class playerInterak;

class interak : public engine::Behaviour {
 public:
  std::string promptMasage;  // shown while aimed at; replaced by its translation at scene start

  // Entry points for bindings in the scene data (buttons, animation events); no game code calls
  // them.
  void baseInterak() { interaksi(); }
  void baseInterak2() { interaksi2(); }

 protected:
  interak() = default;

  // The second interaction; nothing unless overridden.
  virtual void interaksi2() {}
  // The interaction; nothing unless overridden.
  virtual void interaksi() {}

 private:
  friend class playerInterak;
};
