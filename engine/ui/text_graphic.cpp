#include "engine/ui/text_graphic.h"

namespace engine::ui {
namespace {
const bool registered = [] {
  reflect::Enum<TextAlignment>("TextAlignment")
      .module("engine")
      .value("UpperLeft", TextAlignment::UpperLeft)
      .value("UpperCenter", TextAlignment::UpperCenter)
      .value("UpperRight", TextAlignment::UpperRight)
      .value("MiddleLeft", TextAlignment::MiddleLeft)
      .value("MiddleCenter", TextAlignment::MiddleCenter)
      .value("MiddleRight", TextAlignment::MiddleRight)
      .value("LowerLeft", TextAlignment::LowerLeft)
      .value("LowerCenter", TextAlignment::LowerCenter)
      .value("LowerRight", TextAlignment::LowerRight);
  // "text" is registered on each label type itself, so that a look-up by name finds exactly one.
  reflect::Class<TextGraphic>("TextGraphic")
      .module("engine")
      .base<Graphic>()
      .resourceField("font", &TextGraphic::font, "font")
      .field("fontSize", &TextGraphic::fontSize)
      .field("alignment", &TextGraphic::alignment)
      .field("wordWrap", &TextGraphic::wordWrap);
  return true;
}();
}  // namespace
}  // namespace engine::ui
