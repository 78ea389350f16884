/*
 * Makes RenderTexture known to the reflection system; sizes are registered as plain fields, so no
 * range is enforced at this point.
 */
#include "engine/visual/render_texture.h"

namespace engine {
namespace {
const bool registered = [] {
  reflect::Class<RenderTexture>("RenderTexture")
      .module("engine")
      .base<Behaviour>()
      .field("name", &RenderTexture::name)
      .field("width", &RenderTexture::width)
      .field("height", &RenderTexture::height)
      .field("nearest", &RenderTexture::nearest);
  return true;
}();
}  // namespace
}  // namespace engine
