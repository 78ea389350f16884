// The input of a navigation build: world-space triangles and the solid boxes whose inside (and,
// for obstacles, top) must not become walkable. Internal to engine/nav.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/nav/build_settings.h"

namespace engine {
class Engine;
}

namespace engine::nav {

struct SolidBox {
  glm::mat4 worldToBox;  // world point -> box space, where the box is [-0.5, 0.5]^3
  glm::vec3 boundsMin, boundsMax;
  bool obstacle;  // true: nothing in or on it is walkable; false: only its inside is not
};

struct Geometry {
  std::vector<float> vertices;  // x, y, z per vertex
  std::vector<int> triangles;   // three vertex indices each, wound so that up-facing is walkable
  std::vector<SolidBox> solids;

  bool empty() const { return triangles.empty(); }
  int triangleCount() const { return static_cast<int>(triangles.size() / 3); }

  // A box given by its local-to-world matrix (mapping [-0.5, 0.5]^3 to the world).
  void addBox(const glm::mat4& boxToWorld, bool obstacle);
  // A surface whose triangles count from either side.
  void addSurface(const glm::mat4& toWorld, const std::vector<glm::vec3>& local,
                  const std::vector<int>& indices);
};

// The static navigation geometry of the engine's live scenes: every NavSurface and NavObstacle on
// an effectively active object, in creation order.
Geometry gatherGeometry(const Engine& engine);

// A hash of everything that decides the mesh: the geometry and the settings.
std::uint64_t hashInput(const Geometry& geometry, const BuildSettings& settings);

}  // namespace engine::nav
