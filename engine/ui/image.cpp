/*
 * Keeps an image's fill amount in range and registers the image's settings and fill methods for
 * reflection.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

// NaN is caught first because std::clamp would return it unchanged; 1.5 becomes 1 and -0.2 becomes
// 0.
void Image::fillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

namespace {
const bool registered = [] {
  reflect::Enum<FillMethod>("FillMethod")
      .module("engine")
      .value("None", FillMethod::None)
      .value("Horizontal", FillMethod::Horizontal)
      .value("Vertical", FillMethod::Vertical)
      .value("Radial", FillMethod::Radial);
  // `fillAmount` is a property, so writes by reflection go through the clamping setter too.
  reflect::Class<Image>("Image")
      .module("engine")
      .base<Graphic>()
      .field("sprite", &Image::sprite)
      .field("fillMethod", &Image::fillMethod)
      .field("fillOrigin", &Image::fillOrigin)
      .field("fillClockwise", &Image::fillClockwise)
      .field("preserveAspect", &Image::preserveAspect)
      .property("fillAmount", &Image::fillAmount, &Image::fillAmount);
  return true;
}();
}  // namespace

}  // namespace engine::ui
