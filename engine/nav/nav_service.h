// The navigation service of one engine: the navigation mesh of the running scene and the step
// that moves its agents.
//
// attach(engine) makes it, as a service of the engine (Engine::addService). From then on, each
// completed scene load rebuilds the mesh from the static geometry (NavSurface, NavObstacle) of
// the scene and the kept objects, or loads it from the cache file "navmesh/<scene>.navmesh" in
// the resource folder when that file was built from the same input; each frame's simulation step moves every enabled NavAgent on an active object.
// The engine owns it and destroys it at shutdown, after its scenes.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/nav/build_settings.h"

namespace engine {
class Engine;
}

namespace engine::nav {

class DetourMesh;

// Where the current mesh came from.
enum class MeshSource { None, Built, Cache };

class NavService {
 public:
  // Made by attach().
  NavService(Engine& engine, BuildSettings settings);
  ~NavService();
  NavService(const NavService&) = delete;
  NavService& operator=(const NavService&) = delete;

  // The settings of builds that no NavMeshSettings of the scene overrides; used from the next
  // build on.
  const BuildSettings& settings() const { return settings_; }
  void settings(const BuildSettings& s) { settings_ = s; }
  // Whether builds read and write the cache file (only when the engine has a resource folder).
  bool useCache() const { return useCache_; }
  void useCache(bool on) { useCache_ = on; }

  // Builds (or loads) the mesh for the live scenes now; scene loads do this by themselves.
  void rebuild();
  bool hasMesh() const { return mesh_ != nullptr; }
  MeshSource source() const { return source_; }
  int polygonCount() const;
  // Counts the mesh changes, so agents know when their paths refer to a mesh that is gone.
  long long generation() const { return generation_; }
  // The cache file of a scene, relative to the resource folder.
  static std::string cacheFile(const std::string& sceneName);

  // The nearest point of the mesh within `reach` metres across and `height` metres up or down of
  // `point`; false when there is none (or no mesh).
  bool nearestPoint(const glm::vec3& point, float reach, float height, glm::vec3& onMesh) const;
  // The straight path over the mesh from the point nearest `from` to the point nearest `to`
  // (each looked for as nearestPoint does): its corners in order, the two ends included. False,
  // with `corners` empty, when there is no mesh, an end lies off it, or no path joins the two
  // whole. Agents are not moved and plan nothing; tools and tests use it to walk a way by input.
  bool findPath(const glm::vec3& from, const glm::vec3& to, float reach, float height,
                std::vector<glm::vec3>& corners) const;

  // Moves every enabled agent on an active object by the frame's scaled time.
  void step();

  DetourMesh* mesh() const { return mesh_.get(); }
  Engine& engine() const { return engine_; }

 private:
  Engine& engine_;
  BuildSettings settings_;
  bool useCache_ = true;
  std::unique_ptr<DetourMesh> mesh_;
  MeshSource source_ = MeshSource::None;
  long long generation_ = 0;
};

// Makes the navigation service of `engine` (once; later calls return the same one), hooks it to
// scene loads and to the simulation step of the frame, and builds the mesh of a scene that is
// already running.
NavService& attach(Engine& engine, const BuildSettings& settings = {});

}  // namespace engine::nav
