/*
 * Turns walkable triangles and solid boxes into the bytes of a one-tile Detour navigation mesh.
 * The stages run in a fixed order, each feeding the next: triangles are rasterized into a height
 * field, filtered, compacted, cleared where solids stand, eroded, split into regions, outlined and
 * made into polygons with height detail. A stage that fails sets the error text and returns an
 * empty vector.
 */
#include "engine/nav/builder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "engine/nav/polygon_flags.h"

namespace engine::nav {
namespace {

// Recast objects must go back through the free function of their own type. The overloads let one
// deleter serve them all, so an early return releases whatever was built so far.
struct Freers {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using Owned = std::unique_ptr<T, Freers>;

// Where a vertical line through (x, z) crosses the box, as a height range; false if it misses.
bool verticalSpan(const SolidBox& box, float x, float z, float& low, float& high) {
  glm::vec3 origin(box.worldToBox * glm::vec4(x, 0.0f, z, 1.0f));
  // With w = 0 the translation drops out. The direction is left unnormalized and the origin is at
  // y = 0, so the t found below is a world height in metres.
  glm::vec3 dir(box.worldToBox * glm::vec4(0.0f, 1.0f, 0.0f, 0.0f));
  // Each axis narrows the height range to the slab from -0.5 to 0.5. An upright box 2 m tall
  // centred at y = 3 gives origin.y -1.5 and dir.y 0.5, hence t from 2 to 4.
  float t0 = -1e30f, t1 = 1e30f;
  for (int a = 0; a < 3; ++a) {
    // A line parallel to these two faces cannot be divided by: it either misses the box or leaves
    // the range as it is.
    if (std::fabs(dir[a]) < 1e-12f) {
      if (origin[a] < -0.5f || origin[a] > 0.5f) return false;
      continue;
    }
    float ta = (-0.5f - origin[a]) / dir[a], tb = (0.5f - origin[a]) / dir[a];
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    if (t0 > t1) return false;
  }
  low = t0;
  high = t1;
  return true;
}

// Closed boxes taller than the agent would leave a walkable floor inside them, and obstacles
// must not be stood on: clear those places before erosion so that agents also keep their radius
// from them.
void markSolids(const Geometry& geometry, const BuildSettings& s, rcCompactHeightfield& chf) {
  const float cs = chf.cs, ch = chf.ch;
  for (const SolidBox& box : geometry.solids) {
    // Clamping keeps a box that is partly outside on existing cells; one wholly outside gets an
    // empty loop.
    int x0 = std::max(0, static_cast<int>(std::floor((box.boundsMin.x - chf.bmin[0]) / cs)));
    int x1 =
        std::min(chf.width - 1, static_cast<int>(std::floor((box.boundsMax.x - chf.bmin[0]) / cs)));
    int z0 = std::max(0, static_cast<int>(std::floor((box.boundsMin.z - chf.bmin[2]) / cs)));
    int z1 = std::min(chf.height - 1,
                      static_cast<int>(std::floor((box.boundsMax.z - chf.bmin[2]) / cs)));
    for (int z = z0; z <= z1; ++z) {
      for (int x = x0; x <= x1; ++x) {
        float low, high;
        if (!verticalSpan(box, chf.bmin[0] + (x + 0.5f) * cs, chf.bmin[2] + (z + 0.5f) * cs, low,
                          high))
          continue;
        // A box's own top sits at `high` (rounded up a cell); a walkable pocket inside it lies at
        // least an agent height below that.
        const float top = box.obstacle ? high + 2.0f * ch : high - 0.5f * s.agentHeight;
        // With 0.1 m cell height and a 1.8 m agent, a box from 0 to 3 m clears floors from -0.2 up
        // to 2.1 m and keeps its top; an obstacle clears up to 3.2 m, top included.
        const float bottom = low - 2.0f * ch;
        const rcCompactCell& cell = chf.cells[x + z * chf.width];
        for (unsigned i = cell.index, n = cell.index + cell.count; i < n; ++i) {
          const float y = chf.bmin[1] + chf.spans[i].y * ch;
          if (y >= bottom && y < top) chf.areas[i] = RC_NULL_AREA;
        }
      }
    }
  }
}

}  // namespace

std::vector<unsigned char> buildMeshData(const Geometry& geometry, const BuildSettings& s,
                                         std::string& error) {
  if (const char* problem = s.problem()) {
    error = problem;
    return {};
  }
  if (geometry.empty()) {
    error = "there is no walkable geometry";
    return {};
  }
  rcContext ctx(false);
  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight();
  cfg.walkableSlopeAngle = s.maxSlope;
  // Height and radius round up and climb rounds down, so rounding never favours the agent. At
  // cells of 0.2 by 0.1 m, a radius of 0.5 m becomes 3 cells and a climb of 0.45 m becomes 4.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.maxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  // Region areas count cells, not metres: 64 cells of 0.2 m are 2.56 square metres.
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.detailSampleDist = cfg.cs * 6.0f;
  cfg.detailSampleMaxError = cfg.ch;

  const float* verts = geometry.vertices.data();
  const int nverts = static_cast<int>(geometry.vertices.size() / 3);
  const int ntris = geometry.triangleCount();
  // Checked before the bounds are taken, since one such value would spoil the grid size computed
  // from them.
  for (float v : geometry.vertices) {
    if (!std::isfinite(v)) {
      error = "the geometry has a coordinate that is not a finite number";
      return {};
    }
  }
  rcCalcBounds(verts, nverts, cfg.bmin, cfg.bmax);
  // Room above the highest top for the spans that stand on it.
  cfg.bmax[1] += s.agentHeight + cfg.ch;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  // Multiplied in 64 bits because the product can exceed an int. 8000 x 8000 cells, a 1600 m
  // square at 0.2 m, still fits.
  if (static_cast<long long>(cfg.width) * cfg.height > 64ll * 1024 * 1024) {
    error = "the geometry is too large for this cell size (" + std::to_string(cfg.width) + " x " +
            std::to_string(cfg.height) + " cells)";
    return {};
  }

  Owned<rcHeightfield> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                     cfg.cs, cfg.ch)) {
    error = "out of memory for the height field";
    return {};
  }
  // Zero is Recast's null area; the next call only marks triangles within the slope limit.
  std::vector<unsigned char> areas(ntris, 0);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nverts, geometry.triangles.data(),
                          ntris, areas.data());
  if (!rcRasterizeTriangles(&ctx, verts, nverts, geometry.triangles.data(), areas.data(), ntris,
                            *solid, cfg.walkableClimb)) {
    error = "the geometry could not be rasterized";
    return {};
  }
  // This pass makes low steps walkable again, so it comes before the ledge and headroom filters,
  // which can still reject them.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  Owned<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
  if (!chf ||
      !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
    error = "the compact height field could not be built";
    return {};
  }
  // The compact field replaces this one, so its memory is released before the later stages
  // allocate theirs.
  solid.reset();
  markSolids(geometry, s, *chf);
  // The region builder reads the distance field, which must itself be measured after erosion has
  // changed the areas.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
      !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
    error = "the walkable regions could not be built";
    return {};
  }
  Owned<rcContourSet> contours(rcAllocContourSet());
  if (!contours ||
      !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
    error = "the region outlines could not be built";
    return {};
  }
  Owned<rcPolyMesh> mesh(rcAllocPolyMesh());
  if (!mesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *mesh)) {
    error = "the polygons could not be built";
    return {};
  }
  Owned<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
  if (!detail || !rcBuildPolyMeshDetail(&ctx, *mesh, *chf, cfg.detailSampleDist,
                                        cfg.detailSampleMaxError, *detail)) {
    error = "the surface detail could not be built";
    return {};
  }
  // Recast can succeed with no polygons, for instance when every surface is too steep.
  if (mesh->npolys == 0) {
    error = "nothing is walkable";
    return {};
  }
  // Detour's vertex indices are 16 bits wide, with 0xffff kept out of use.
  if (mesh->nverts >= 0xffff) {
    error = "the mesh has too many vertices for one tile; use a larger cell size";
    return {};
  }
  // The default query filter rejects polygons without flags: every walkable one gets Walk.
  for (int i = 0; i < mesh->npolys; ++i)
    mesh->flags[i] = mesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

  dtNavMeshCreateParams params{};
  params.verts = mesh->verts;
  params.vertCount = mesh->nverts;
  params.polys = mesh->polys;
  params.polyAreas = mesh->areas;
  params.polyFlags = mesh->flags;
  params.polyCount = mesh->npolys;
  params.nvp = mesh->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  // These three are in metres, unlike the cell counts in cfg; the mesh vertices are in cells,
  // which bmin, cs and ch place in the world.
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.maxClimb;
  rcVcopy(params.bmin, mesh->bmin);
  rcVcopy(params.bmax, mesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;

  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) {
    error = "the navigation mesh data could not be made";
    return {};
  }
  // The buffer belongs to Detour's allocator, so it is copied out and then released with dtFree.
  std::vector<unsigned char> out(data, data + size);
  dtFree(data);
  return out;
}

}  // namespace engine::nav
