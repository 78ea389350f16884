/*
 * Registers the label, exposing its text through getter and setter, not as a field.
 */
#include "engine/ui/label.h"

namespace engine::ui {
namespace {
const bool registered = [] {
  reflect::Class<Label>("Label")
      .module("engine")
      .base<TextGraphic>()
      .property("text", &Label::text, &Label::text);
  return true;
}();
}  // namespace
}  // namespace engine::ui
