/*
 * Registers NavObstacle and its two box fields with the reflection system during static
 * initialization, before main runs.
 */
#include "engine/nav/nav_obstacle.h"

namespace engine::nav {
namespace {

const bool registered = [] {
  reflect::Class<NavObstacle>("NavObstacle")
      .module("engine")
      .base<Component>()
      .field("center", &NavObstacle::center)
      .field("size", &NavObstacle::size);
  return true;
}();

}  // namespace
}  // namespace engine::nav
