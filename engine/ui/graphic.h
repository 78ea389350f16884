// The base of everything the user interface draws: images, raw images and labels.
//
// A graphic is drawn, and can be hit by the pointer, only while it is enabled on an active
// object; `raycastTarget` off lets the pointer pass through it while it is still drawn. Its
// place is the rectangle on its object (a graphic without one is neither drawn nor hit).
#pragma once

#include "engine/core/color.h"
#include "engine/core/component.h"

namespace engine::ui {

class Canvas;
class Rectangle;

class Graphic : public Behaviour {
 public:
  Color color{1, 1, 1, 1};
  bool raycastTarget = true;

  // The rectangle on this graphic's object, or nullptr.
  Rectangle* rectangle() const;
  // The nearest canvas, or nullptr.
  Canvas* canvas() const;
  // The alpha it is drawn with: its colour's alpha times its canvas groups' alpha.
  float effectiveAlpha() const;

 protected:
  Graphic() = default;
};

}  // namespace engine::ui
