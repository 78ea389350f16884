// Scene data that overrides the engine's navigation build settings for the scene it is in (the
// first one found counts). Units as in BuildSettings.
#pragma once

#include "engine/core/component.h"
#include "engine/nav/build_settings.h"

namespace engine::nav {

class NavMeshSettings : public Component {
 public:
  float agentRadius = BuildSettings{}.agentRadius;
  float agentHeight = BuildSettings{}.agentHeight;
  float maxClimb = BuildSettings{}.maxClimb;
  float maxSlope = BuildSettings{}.maxSlope;
  float cellSize = BuildSettings{}.cellSize;

  BuildSettings settings() const {
    return {agentRadius, agentHeight, maxClimb, maxSlope, cellSize};
  }
};

}  // namespace engine::nav
