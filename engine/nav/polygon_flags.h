// Polygon flags of the navigation mesh. Internal.
#pragma once

namespace engine::nav {

// Set on every walkable polygon; the query filter includes it. Detour's default filter rejects
// polygons whose flags are zero.
inline constexpr unsigned short kWalkFlag = 1;

}  // namespace engine::nav
