/*
 * Registers NavMeshSettings and its five build fields with the reflection system during static
 * initialisation, through the initialiser of a constant that serves no other purpose.
 */
#include "engine/nav/nav_mesh_settings.h"

namespace engine::nav {
namespace {

const bool registered = [] {
  reflect::Class<NavMeshSettings>("NavMeshSettings")
      .module("engine")
      .base<Component>()
      .field("agentRadius", &NavMeshSettings::agentRadius)
      .field("agentHeight", &NavMeshSettings::agentHeight)
      .field("maxClimb", &NavMeshSettings::maxClimb)
      .field("maxSlope", &NavMeshSettings::maxSlope)
      .field("cellSize", &NavMeshSettings::cellSize);
  return true;
}();

}  // namespace
}  // namespace engine::nav
