// Builds the bytes of a one-tile Detour navigation mesh from navigation geometry. Internal.
#pragma once

#include <string>
#include <vector>

#include "engine/nav/build_settings.h"
#include "engine/nav/geometry.h"

namespace engine::nav {

// The mesh data, or empty with the reason in `error` (also when nothing is walkable).
std::vector<unsigned char> buildMeshData(const Geometry& geometry, const BuildSettings& settings,
                                         std::string& error);

}  // namespace engine::nav
