// The interaction ray of the player. Each frame it casts `interakRange` metres along
// `InterakSc`'s forward against the layers in `mask`; when the nearest hit's own scene object
// carries an interak (a collider on a child does not count), the crosshair dot turns
// `wrnatriger`, the prompt line shows the thing's promptMasage, the overlay's `Notify` flag is
// set, and a release of the primary pointer in that frame (anywhere on the screen) calls its
// interaksi(). Otherwise the dot is `wrnanormal`, the prompt empty and `Notify` cleared.
//
// Nothing is kept between frames; while the component is off, the last state stays as it was.
#pragma once

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "game/player/playerUi.h"

class interak;

class playerInterak : public engine::Behaviour {
 public:
  engine::Color wrnanormal{1, 1, 1, 1};           // the dot while nothing is aimed at
  engine::Color wrnatriger{0.5f, 0.5f, 0.5f, 1};  // the dot while an interactable is aimed at

  // What the ray found in the last frame it ran, or nullptr.
  interak* aimed() const { return aimed_.get(); }

 protected:
  void onFirstFrame() override;
  void onFrame() override;

 private:
  friend struct playerInterakRegistration;

  interak* cast() const;
  void prompt(const std::string& text);

  engine::Handle<engine::Transform> InterakSc;  // the point of view: origin and direction
  float interakRange = 0;                       // reach, metres
  int mask = 0;                                 // layers the ray can hit, one bit per layer
  engine::Handle<engine::ui::Image> titik;      // the crosshair dot
  engine::Handle<playerUi> playerui;            // the prompt line, found on the first frame
  engine::Handle<interak> aimed_;
};
