#include "engine/nav/detour_mesh.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>

#include <cstring>

#include "engine/nav/polygon_flags.h"

namespace engine::nav {

namespace {
// Search nodes for path queries: enough for a house-sized mesh with room to spare.
constexpr int kQueryNodes = 4096;
}  // namespace

std::unique_ptr<DetourMesh> DetourMesh::create(const std::vector<unsigned char>& data,
                                               std::string& error) {
  std::unique_ptr<DetourMesh> m(new DetourMesh());
  if (data.size() < sizeof(dtMeshHeader)) {
    error = "the mesh data is too short";
    return nullptr;
  }
  // Detour trusts the counts in the header and reads the sections they imply without bounds:
  // check them against the size first so that damaged data is refused instead of read.
  dtMeshHeader header;
  std::memcpy(&header, data.data(), sizeof header);
  if (header.magic != DT_NAVMESH_MAGIC) {
    error = "the mesh data has the wrong signature";
    return nullptr;
  }
  if (header.version != DT_NAVMESH_VERSION) {
    error = "the mesh data is of another Detour version";
    return nullptr;
  }
  if (header.vertCount < 0 || header.polyCount <= 0 || header.maxLinkCount < 0 ||
      header.detailMeshCount < 0 || header.detailVertCount < 0 || header.detailTriCount < 0 ||
      header.bvNodeCount < 0 || header.offMeshConCount < 0 || header.vertCount > 0xffff ||
      header.polyCount > 0xffff) {
    error = "the mesh data has impossible counts";
    return nullptr;
  }
  const std::size_t expected =
      dtAlign4(sizeof(dtMeshHeader)) + dtAlign4(sizeof(float) * 3 * header.vertCount) +
      dtAlign4(sizeof(dtPoly) * header.polyCount) + dtAlign4(sizeof(dtLink) * header.maxLinkCount) +
      dtAlign4(sizeof(dtPolyDetail) * header.detailMeshCount) +
      dtAlign4(sizeof(float) * 3 * header.detailVertCount) + dtAlign4(4 * header.detailTriCount) +
      dtAlign4(sizeof(dtBVNode) * header.bvNodeCount) +
      dtAlign4(sizeof(dtOffMeshConnection) * header.offMeshConCount);
  if (expected != data.size()) {
    error = "the mesh data's size does not match its header";
    return nullptr;
  }
  m->mesh_ = dtAllocNavMesh();
  m->query_ = dtAllocNavMeshQuery();
  if (!m->mesh_ || !m->query_) {
    error = "out of memory";
    return nullptr;
  }
  // Detour keeps the bytes and frees them itself with dtFree once it has taken them.
  auto* copy = static_cast<unsigned char*>(dtAlloc(data.size(), DT_ALLOC_PERM));
  if (!copy) {
    error = "out of memory";
    return nullptr;
  }
  std::memcpy(copy, data.data(), data.size());
  if (dtStatusFailed(m->mesh_->init(copy, static_cast<int>(data.size()), DT_TILE_FREE_DATA))) {
    if (!m->mesh_->getTileAt(header.x, header.y, header.layer)) dtFree(copy);
    error = "Detour rejected the mesh data";
    return nullptr;
  }
  if (dtStatusFailed(m->query_->init(m->mesh_, kQueryNodes))) {
    error = "the mesh query could not be set up";
    return nullptr;
  }
  m->filter_.setIncludeFlags(kWalkFlag);
  m->filter_.setExcludeFlags(0);
  return m;
}

DetourMesh::~DetourMesh() {
  dtFreeNavMeshQuery(query_);
  dtFreeNavMesh(mesh_);
}

int DetourMesh::polygonCount() const {
  const dtNavMesh* mesh = mesh_;
  int count = 0;
  for (int i = 0; i < mesh->getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh->getTile(i);
    if (tile && tile->header) count += tile->header->polyCount;
  }
  return count;
}

bool DetourMesh::nearest(const glm::vec3& point, const glm::vec3& halfExtents, dtPolyRef& ref,
                         glm::vec3& onMesh) const {
  ref = 0;
  float found[3];
  if (dtStatusFailed(query_->findNearestPoly(&point.x, &halfExtents.x, &filter_, &ref, found)) ||
      !ref)
    return false;
  // Detour picks among polygons whose bounds touch the box, so the closest point of the one it
  // picks may lie outside the box.
  const glm::vec3 off = glm::abs(glm::vec3(found[0], found[1], found[2]) - point);
  if (off.x > halfExtents.x || off.y > halfExtents.y || off.z > halfExtents.z) return false;
  onMesh = {found[0], found[1], found[2]};
  return true;
}

float DetourMesh::height(dtPolyRef ref, const glm::vec3& point) const {
  float h = point.y;
  if (dtStatusFailed(query_->getPolyHeight(ref, &point.x, &h))) return point.y;
  return h;
}

}  // namespace engine::nav
