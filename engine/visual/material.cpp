/*
 * Makes Material known to the reflection system; unlike the components, it is registered without a
 * base, being a plain record.
 */
#include "engine/visual/material.h"

#include "engine/reflect/reflect.h"

namespace engine {
namespace {
const bool registered = [] {
  reflect::Class<Material>("Material")
      .module("engine")
      .field("color", &Material::color)
      .field("texture", &Material::texture)
      .field("emission", &Material::emission)
      .field("unlit", &Material::unlit);
  return true;
}();
}  // namespace
}  // namespace engine
