/*
 * Makes the light types and the Light component known to the reflection system during static
 * initialisation.
 */
#include "engine/visual/light.h"

namespace engine {
namespace {
const bool registered = [] {
  reflect::Enum<LightType>("LightType")
      .module("engine")
      .value("Point", LightType::Point)
      .value("Spot", LightType::Spot)
      .value("Directional", LightType::Directional);
  // `shining` goes in as a property because it is computed from other members at each call, with
  // no data member behind it.
  reflect::Class<Light>("Light")
      .module("engine")
      .base<Behaviour>()
      .field("type", &Light::type)
      .field("color", &Light::color)
      .field("intensity", &Light::intensity)
      .field("range", &Light::range)
      .field("spotAngle", &Light::spotAngle)
      .field("spotSoftness", &Light::spotSoftness)
      .property("shining", &Light::shining);
  return true;
}();
}  // namespace
}  // namespace engine
