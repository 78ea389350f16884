/*
 * Registers NavSurface with the reflection system during static initialization, covering both its
 * box form and its vertex and triangle lists.
 */
#include "engine/nav/nav_surface.h"

namespace engine::nav {
namespace {

const bool registered = [] {
  reflect::Class<NavSurface>("NavSurface")
      .module("engine")
      .base<Component>()
      .field("center", &NavSurface::center)
      .field("size", &NavSurface::size)
      .field("vertices", &NavSurface::vertices)
      .field("triangles", &NavSurface::triangles);
  return true;
}();

}  // namespace
}  // namespace engine::nav
