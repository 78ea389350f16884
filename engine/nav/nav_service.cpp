/*
 * Keeps one navigation mesh in step with the running scene and answers path queries on it. attach
 * hooks rebuild to scene loads and step to the simulation stage. rebuild gathers the geometry and
 * hashes it with the settings, then takes the mesh from a cache file with that hash or builds it
 * anew. Queries and agents read the mesh that rebuild left, and without one the queries return
 * false.
 */
#include "engine/nav/nav_service.h"

#include <cstdio>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/nav/builder.h"
#include "engine/nav/detour_mesh.h"
#include "engine/nav/geometry.h"
#include "engine/nav/mesh_cache.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_mesh_settings.h"

namespace engine::nav {
namespace {

// Scene names may hold any character; file names here only plain ones. A name that had to be
// changed gets a hash of the original, so that "a/b" and "a_b" keep apart.
std::string safeFileName(const std::string& name) {
  std::string out;
  for (char c : name) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 c == '-' || c == '_';
    out += plain ? c : '_';
  }
  // An empty name falls through too, so it becomes a dash and a hash instead of an empty file
  // name. "Level 1" becomes "Level_1-" followed by eight hex digits.
  if (out == name && !out.empty()) return out;
  const auto hash = checksum(reinterpret_cast<const unsigned char*>(name.data()), name.size());
  char suffix[20];
  std::snprintf(suffix, sizeof suffix, "-%08x", static_cast<unsigned>(hash & 0xffffffffu));
  return out + suffix;
}

}  // namespace

NavService::NavService(Engine& engine, BuildSettings settings)
    : engine_(engine), settings_(settings) {}

// Defined here because the header only forward-declares DetourMesh, and unique_ptr needs the
// complete type to delete it.
NavService::~NavService() = default;

std::string NavService::cacheFile(const std::string& sceneName) {
  return "navmesh/" + safeFileName(sceneName) + ".navmesh";
}

int NavService::polygonCount() const { return mesh_ ? mesh_->polygonCount() : 0; }

void NavService::rebuild() {
  // Counted before any return below, so a rebuild that ends without a mesh also tells agents that
  // their old paths are void.
  ++generation_;
  mesh_.reset();
  source_ = MeshSource::None;

  BuildSettings s = settings_;
  // A NavMeshSettings in the scene replaces the service's settings as a whole; the two are not
  // merged.
  if (auto* overrides = engine_.find<NavMeshSettings>()) s = overrides->settings();
  const Geometry geometry = gatherGeometry(engine_);
  const std::string sceneName =
      engine_.activeScene() ? engine_.activeScene()->name() : std::string("kept");
  if (geometry.empty()) return;  // a scene without walkable ground (a menu) needs no mesh
  // Checked after the empty-geometry return, so a scene with no ground logs no error about its
  // settings.
  if (const char* problem = s.problem()) {
    log::error("navigation mesh of scene \"" + sceneName + "\" not built: " + problem);
    return;
  }

  const bool cached = useCache_ && !engine_.resources().root().empty();
  // The hash covers geometry and settings together, so a change to either one makes an existing
  // cache file stale.
  const std::uint64_t hash = hashInput(geometry, s);
  const std::string path = cached ? engine_.resources().path(cacheFile(sceneName)) : std::string();
  std::string error;
  if (cached) {
    std::vector<unsigned char> data;
    std::string reason;
    switch (readCache(path, hash, data, reason)) {
      case CacheRead::Loaded:
        mesh_ = DetourMesh::create(data, error);
        // Only a mesh that Detour accepts ends the rebuild here; after a failure, control leaves
        // the switch and reaches the build below.
        if (mesh_) {
          source_ = MeshSource::Cache;
          return;
        }
        log::warning("navigation cache \"" + path + "\" is damaged (" + error +
                     "); building the mesh again");
        break;
      case CacheRead::Stale:
        log::warning(
            "navigation cache \"" + path +
            "\" is stale (the scene's geometry or settings changed); building the mesh again");
        break;
      case CacheRead::Damaged:
        log::warning("navigation cache \"" + path + "\" is damaged (" + reason +
                     "); building the mesh again");
        break;
      // No warning here: a scene that has not been cached yet is a normal case.
      case CacheRead::Missing:
        break;
    }
  }

  std::vector<unsigned char> data = buildMeshData(geometry, s, error);
  if (data.empty()) {
    log::warning("navigation mesh of scene \"" + sceneName + "\" not built: " + error);
    return;
  }
  mesh_ = DetourMesh::create(data, error);
  if (!mesh_) {
    log::error("navigation mesh of scene \"" + sceneName + "\" not usable: " + error);
    return;
  }
  // Set before the cache is written, since a failed write costs only the next load's time and the
  // mesh stays in use.
  source_ = MeshSource::Built;
  if (cached && !writeCache(path, hash, data, error))
    log::warning("navigation cache not written: " + error);
}

bool NavService::nearestPoint(const glm::vec3& point, float reach, float height,
                              glm::vec3& onMesh) const {
  if (!mesh_) return false;
  dtPolyRef ref;
  // The search box takes reach along both horizontal axes and height along the vertical one.
  return mesh_->nearest(point, {reach, height, reach}, ref, onMesh);
}

bool NavService::findPath(const glm::vec3& from, const glm::vec3& to, float reach, float height,
                          std::vector<glm::vec3>& corners) const {
  // Cleared first, so that each early return of false leaves no corners from a previous call.
  corners.clear();
  if (!mesh_) return false;
  constexpr int maxPolygons = 512;
  constexpr int maxCorners = 256;
  const glm::vec3 extents{reach, height, reach};
  dtPolyRef startRef, endRef;
  glm::vec3 start, end;
  if (!mesh_->nearest(from, extents, startRef, start) || !mesh_->nearest(to, extents, endRef, end))
    return false;
  // Room for 512 polygons; a route that needs more ends short of endRef and is refused by the
  // check below.
  std::vector<dtPolyRef> polygons(maxPolygons);
  int count = 0;
  const dtStatus found = mesh_->query().findPath(startRef, endRef, &start.x, &end.x, &mesh_->filter(),
                                                 polygons.data(), &count, maxPolygons);
  // A partial result ends on the polygon nearest the goal, not on the goal's own.
  if (dtStatusFailed(found) || count == 0 || polygons[count - 1] != endRef) return false;
  // Detour writes three floats per corner, so 256 corners take 768 floats. The two null arguments
  // decline the per-corner flags and polygon references.
  std::vector<float> points(3 * maxCorners);
  int n = 0;
  if (dtStatusFailed(mesh_->query().findStraightPath(&start.x, &end.x, polygons.data(), count,
                                                     points.data(), nullptr, nullptr, &n, maxCorners)))
    return false;
  for (int i = 0; i < n; ++i) corners.emplace_back(points[3 * i], points[3 * i + 1], points[3 * i + 2]);
  return true;
}

void NavService::step() {
  const float dt = static_cast<float>(engine_.time().delta);
  engine_.findEach(reflect::typeOf<NavAgent>(), false, [&](Component* c) {
    auto* agent = static_cast<NavAgent*>(c);
    // Checked just before each agent's turn, so an agent that another one disables earlier in the
    // same step no longer moves.
    if (agent->activeAndEnabled())
      engine_.guarded(*agent, "navigation step", [&] { agent->advance(*this, dt); });
  });
}

NavService& attach(Engine& engine, const BuildSettings& settings) {
  // A repeated call ignores its settings argument and adds no second handler or system, which
  // would move agents twice a frame.
  if (NavService* existing = engine.service<NavService>()) return *existing;
  // The engine drops its handlers and systems before it destroys its services, so the
  // references hold.
  NavService& service = engine.addService<NavService>(engine, settings);
  engine.onSceneLoaded([&service](Scene&) { service.rebuild(); });
  engine.addSystem(Stage::Simulation, [&service](Engine&) { service.step(); });
  // A scene that is already active had its load before the handler above existed, so its mesh is
  // built here.
  if (engine.activeScene()) service.rebuild();
  return service;
}

}  // namespace engine::nav
