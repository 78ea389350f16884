/*
 * Makes the three joystick axis choices known to the reflection registry by name, during static
 * initialisation.
 */
#include "input/AxisOptions.h"

#include "engine/reflect/reflect.h"

namespace {
const bool registered = [] {
  engine::reflect::Enum<Fix::AxisOptions>("AxisOptions")
      .value("Both", Fix::AxisOptions::Both)
      .value("Horizontal", Fix::AxisOptions::Horizontal)
      .value("Vertical", Fix::AxisOptions::Vertical);
  return true;
}();
}  // namespace
