// What the navigation mesh is built for: one agent size and the cell grid it is sampled on.
//
// Units are metres and degrees. The mesh is built once for this agent; agents of another size
// walk it too, but keep the clearance of this one.
#pragma once

namespace engine::nav {

struct BuildSettings {
  float agentRadius = 0.4f;  // distance kept from walls and ledges
  float agentHeight = 1.8f;  // the free height a walkable place needs above it
  float maxClimb = 0.4f;     // the highest step that can be walked up or down
  float maxSlope = 45.0f;    // the steepest walkable surface, in degrees from level
  float cellSize = 0.2f;     // horizontal sampling; smaller is finer and slower to build

  // Vertical sampling, derived from the cell size so that climbs and heights stay exact enough.
  float cellHeight() const { return cellSize * 0.5f; }
  // nullptr when the mesh can be built with these values; otherwise what is wrong with them.
  const char* problem() const;
};

}  // namespace engine::nav
