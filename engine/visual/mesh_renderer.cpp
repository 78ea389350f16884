/*
 * Makes MeshRenderer known to the reflection system, with its material registered as one nested
 * field, not flattened into separate settings.
 */
#include "engine/visual/mesh_renderer.h"

namespace engine {
namespace {
const bool registered = [] {
  reflect::Class<MeshRenderer>("MeshRenderer")
      .module("engine")
      .base<Behaviour>()
      .field("mesh", &MeshRenderer::mesh)
      .field("material", &MeshRenderer::material);
  return true;
}();
}  // namespace
}  // namespace engine
