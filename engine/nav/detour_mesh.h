// A loaded Detour navigation mesh with its query object and filter. Internal to engine/nav: the
// one place where Detour's types meet the service and the agents.
#pragma once

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine::nav {

class DetourMesh {
 public:
  // Takes one-tile mesh data; nullptr, with the reason in `error`, when Detour rejects it.
  static std::unique_ptr<DetourMesh> create(const std::vector<unsigned char>& data,
                                            std::string& error);
  ~DetourMesh();
  DetourMesh(const DetourMesh&) = delete;
  DetourMesh& operator=(const DetourMesh&) = delete;

  dtNavMeshQuery& query() const { return *query_; }
  const dtQueryFilter& filter() const { return filter_; }
  int polygonCount() const;

  // The nearest point of the mesh within `halfExtents` of `point`; false if none is there.
  bool nearest(const glm::vec3& point, const glm::vec3& halfExtents, dtPolyRef& ref,
               glm::vec3& onMesh) const;
  // The mesh's height at `point` on polygon `ref`, or `point.y` where it has none.
  float height(dtPolyRef ref, const glm::vec3& point) const;

 private:
  DetourMesh() = default;
  dtNavMesh* mesh_ = nullptr;
  dtNavMeshQuery* query_ = nullptr;
  dtQueryFilter filter_;
};

}  // namespace engine::nav
