// An image: a sprite drawn in its rectangle, tinted by its colour, optionally filled in part.
//
// With a fill method other than None only `fillAmount` (0–1) of the image is drawn: from the
// edge `fillOrigin` names (horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: 0
// bottom, 1 right, 2 top, 3 left, sweeping clockwise unless `fillClockwise` is off).
#pragma once

#include <string>

#include "engine/ui/graphic.h"

namespace engine::ui {

enum class FillMethod { None = 0, Horizontal = 1, Vertical = 2, Radial = 3 };

class Image : public Graphic {
 public:
  std::string sprite;  // the texture's name in the resource folder; empty draws plain colour
  FillMethod fillMethod = FillMethod::None;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;

  // Kept within 0–1: values outside are clamped and NaN reads as 0.
  float fillAmount() const { return fillAmount_; }
  void fillAmount(float amount);

 private:
  float fillAmount_ = 1;
};

}  // namespace engine::ui
