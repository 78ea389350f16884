/*
 * Makes the picture-finishing settings known to the reflection system during static
 * initialisation; `registered` exists so that its initialiser runs, and its value is not read
 * here.
 */
#include "engine/visual/post_process_volume.h"

namespace engine {
namespace {
const bool registered = [] {
  reflect::Class<PostProcessVolume>("PostProcessVolume")
      .module("engine")
      .base<Behaviour>()
      .field("vignette", &PostProcessVolume::vignette)
      .field("grain", &PostProcessVolume::grain)
      .field("saturation", &PostProcessVolume::saturation)
      .field("contrast", &PostProcessVolume::contrast)
      .field("exposure", &PostProcessVolume::exposure)
      .field("tint", &PostProcessVolume::tint);
  return true;
}();
}  // namespace
}  // namespace engine
