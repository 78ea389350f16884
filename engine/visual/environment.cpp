/*
 * Makes Environment's light, background and fog fields known to the reflection system during
 * static initialisation. The strings are separate from the C++ names, so renaming a member does
 * not change them.
 */
#include "engine/visual/environment.h"

namespace engine {
namespace {
const bool registered = [] {
  reflect::Class<Environment>("Environment")
      .module("engine")
      .base<Behaviour>()
      .field("ambient", &Environment::ambient)
      .field("ambientIntensity", &Environment::ambientIntensity)
      .field("background", &Environment::background)
      .field("fog", &Environment::fog)
      .field("fogColor", &Environment::fogColor)
      .field("fogStart", &Environment::fogStart)
      .field("fogEnd", &Environment::fogEnd);
  return true;
}();
}  // namespace
}  // namespace engine
