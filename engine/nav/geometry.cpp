/*
 * Collects the triangles and solid boxes that a navigation build works on, and hashes them
 * together with the build settings. gatherGeometry visits the surfaces first and the obstacles
 * after them: boxes go through addBox, which adds triangles and a solid, while mesh surfaces go
 * through addSurface, which adds triangles only. Both append to the same arrays, so each shifts
 * its indices by the number of vertices already there. hashInput reads the arrays in stored order,
 * so the same shapes gathered in another order hash differently.
 */
#include "engine/nav/geometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/nav/nav_obstacle.h"
#include "engine/nav/nav_surface.h"

namespace engine::nav {
namespace {

// The walkable test of the mesh builder takes the normal as (v1 - v0) x (v2 - v0); only its
// sign in y matters here.
float upness(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
  // With a at the origin, b one along z and c one along x, this gives 1 * 1 - 0 * 0 = 1, so the
  // triangle faces up.
  glm::vec3 e0 = b - a, e1 = c - a;
  return e0.z * e1.x - e0.x * e1.z;
}

glm::vec3 faceNormal(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
  glm::vec3 e0 = b - a, e1 = c - a;
  return {e0.y * e1.z - e0.z * e1.y, e0.z * e1.x - e0.x * e1.z, e0.x * e1.y - e0.y * e1.x};
}

class Hasher {
 public:
  void bytes(const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) {
      // The xor comes before the multiply, as in checksum of mesh_cache.cpp; the product wraps
      // modulo 2^64.
      h_ ^= p[i];
      h_ *= 1099511628211ull;
    }
  }
  template <class T>
  void value(const T& v) {
    // Reads the value's bytes as they lie in memory, so T must have no padding, whose content is
    // unspecified.
    bytes(&v, sizeof v);
  }
  std::uint64_t result() const { return h_; }

 private:
  std::uint64_t h_ = 14695981039346656037ull;
};

glm::mat4 boxMatrix(const Transform& t, const glm::vec3& center, const glm::vec3& size) {
  // Applies right to left: scale, shift to the centre, then the object's transform. With size 4
  // and centre 1 on an axis, the corner at 0.5 lands at 0.5 * 4 + 1 = 3 in object space.
  return t.localToWorld() * glm::translate(glm::mat4(1.0f), center) *
         glm::scale(glm::mat4(1.0f), size);
}

}  // namespace

void Geometry::addBox(const glm::mat4& boxToWorld, bool obstacle) {
  // Corner numbers are bit sets: 4 is the +x side, 2 is +y, 1 is +z. Corner 5 is thus (0.5, -0.5,
  // 0.5), and {2, 3, 7, 6} is the +y face. Each row goes round its face, so the halves 0-1-2 and
  // 0-2-3 taken below cover it without overlap.
  static const int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                  {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
  glm::vec3 corner[8];
  glm::vec3 lo(1e30f), hi(-1e30f);
  for (int i = 0; i < 8; ++i) {
    glm::vec4 local((i & 4) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 1) ? 0.5f : -0.5f, 1.0f);
    corner[i] = glm::vec3(boxToWorld * local);
    lo = glm::min(lo, corner[i]);
    hi = glm::max(hi, corner[i]);
  }
  glm::vec3 middle = glm::vec3(boxToWorld * glm::vec4(0, 0, 0, 1));
  const int base = static_cast<int>(vertices.size() / 3);
  for (auto& c : corner) vertices.insert(vertices.end(), {c.x, c.y, c.z});
  for (auto& f : faces) {
    glm::vec3 faceMiddle = (corner[f[0]] + corner[f[1]] + corner[f[2]] + corner[f[3]]) * 0.25f;
    for (int half = 0; half < 2; ++half) {
      int a = f[0], b = f[half ? 2 : 1], c = f[half ? 3 : 2];
      // Wind every face outwards, whatever the transform's handedness (a mirrored scale flips it).
      if (glm::dot(faceNormal(corner[a], corner[b], corner[c]), faceMiddle - middle) < 0)
        std::swap(b, c);
      triangles.insert(triangles.end(), {base + a, base + b, base + c});
    }
  }
  // A singular matrix raises no error here: the division by a zero determinant leaves infinities
  // or NaNs, which the loop below looks for.
  glm::mat4 inverse = glm::inverse(boxToWorld);
  bool finite = true;
  for (int col = 0; col < 4; ++col)
    for (int row = 0; row < 4; ++row) finite = finite && std::isfinite(inverse[col][row]);
  // A box flat in some axis has no inverse; its world bounds, thickened a little, stand in.
  if (!finite)
    inverse = glm::inverse(glm::translate(glm::mat4(1.0f), (lo + hi) * 0.5f) *
                           glm::scale(glm::mat4(1.0f), glm::max(hi - lo, glm::vec3(1e-3f))));
  solids.push_back({inverse, lo, hi, obstacle});
}

void Geometry::addSurface(const glm::mat4& toWorld, const std::vector<glm::vec3>& local,
                          const std::vector<int>& indices) {
  const int base = static_cast<int>(vertices.size() / 3);
  std::vector<glm::vec3> world;
  world.reserve(local.size());
  for (const auto& v : local) {
    world.push_back(glm::vec3(toWorld * glm::vec4(v, 1.0f)));
    vertices.insert(vertices.end(), {world.back().x, world.back().y, world.back().z});
  }
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    int a = indices[i], b = indices[i + 1], c = indices[i + 2];
    // Turns a down-facing triangle over by swapping two corners; a vertical one scores 0 and keeps
    // its order. The indices must already be valid for `local`, which gatherGeometry checks before
    // it calls.
    if (upness(world[a], world[b], world[c]) < 0) std::swap(b, c);
    triangles.insert(triangles.end(), {base + a, base + b, base + c});
  }
}

Geometry gatherGeometry(const Engine& engine) {
  Geometry g;
  engine.findEach(reflect::typeOf<NavSurface>(), false, [&](Component* c) {
    auto* s = static_cast<NavSurface*>(c);
    if (!s->enabled()) return;
    if (!s->isMesh()) {
      g.addBox(boxMatrix(s->transform(), s->center, s->size), false);
      return;
    }
    const int count = static_cast<int>(s->vertices.size());
    if (s->triangles.size() % 3 != 0 ||
        std::any_of(s->triangles.begin(), s->triangles.end(),
                    [count](int i) { return i < 0 || i >= count; })) {
      log::warning(s->describe() +
                   ": triangles must be three indices each, below the vertex count (" +
                   std::to_string(count) + "); its mesh is left out of the navigation mesh");
      return;
    }
    g.addSurface(s->transform().localToWorld(), s->vertices, s->triangles);
  });
  engine.findEach(reflect::typeOf<NavObstacle>(), false, [&](Component* c) {
    auto* o = static_cast<NavObstacle*>(c);
    if (o->enabled()) g.addBox(boxMatrix(o->transform(), o->center, o->size), true);
  });
  return g;
}

std::uint64_t hashInput(const Geometry& geometry, const BuildSettings& settings) {
  Hasher h;
  h.value(settings.agentRadius);
  h.value(settings.agentHeight);
  h.value(settings.maxClimb);
  h.value(settings.maxSlope);
  h.value(settings.cellSize);
  h.value(geometry.vertices.size());
  h.bytes(geometry.vertices.data(), geometry.vertices.size() * sizeof(float));
  h.value(geometry.triangles.size());
  h.bytes(geometry.triangles.data(), geometry.triangles.size() * sizeof(int));
  // The world bounds need no hashing of their own, as they follow from the box corners among the
  // vertices. The flag does: a surface box and an obstacle box of the same shape give the same
  // triangles and matrix.
  for (const auto& s : geometry.solids) {
    h.bytes(&s.worldToBox[0][0], sizeof(float) * 16);
    h.value(static_cast<unsigned char>(s.obstacle));
  }
  return h.result();
}

}  // namespace engine::nav
