#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/mesh/mesh.h"

namespace engine::mesh {

void MeshData::computeBounds() {
  if (vertices.empty()) {
    boundsMin = boundsMax = glm::vec3(0);
    return;
  }
  boundsMin = boundsMax = vertices.front().position;
  for (const Vertex& v : vertices) {
    boundsMin = glm::min(boundsMin, v.position);
    boundsMax = glm::max(boundsMax, v.position);
  }
}

namespace {

// Adds a quad whose corners a, b, c, d go round it counter-clockwise as seen from its front in
// the engine's left-handed axes (the side `normal` points to); a is texture point (0, 0), c is
// `uvScale`. Its triangles are (a, c, b) and (a, d, c), so that (b - a) x (c - a) is the front.
void quad(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 normal,
          glm::vec2 uvScale = {1, 1}) {
  auto base = static_cast<std::uint32_t>(m.vertices.size());
  m.vertices.push_back({a, normal, glm::vec2(0, 0) * uvScale});
  m.vertices.push_back({b, normal, glm::vec2(1, 0) * uvScale});
  m.vertices.push_back({c, normal, glm::vec2(1, 1) * uvScale});
  m.vertices.push_back({d, normal, glm::vec2(0, 1) * uvScale});
  m.indices.insert(m.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
}

MeshData box() {
  MeshData m;
  const float h = 0.5f;
  quad(m, {h, -h, -h}, {h, -h, h}, {h, h, h}, {h, h, -h}, {1, 0, 0});
  quad(m, {-h, -h, h}, {-h, -h, -h}, {-h, h, -h}, {-h, h, h}, {-1, 0, 0});
  quad(m, {-h, h, -h}, {h, h, -h}, {h, h, h}, {-h, h, h}, {0, 1, 0});
  quad(m, {-h, -h, h}, {h, -h, h}, {h, -h, -h}, {-h, -h, -h}, {0, -1, 0});
  quad(m, {h, -h, h}, {-h, -h, h}, {-h, h, h}, {h, h, h}, {0, 0, 1});
  quad(m, {-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h}, {0, 0, -1});
  return m;
}

MeshData plane(float size, glm::vec2 uvScale) {
  MeshData m;
  const float h = size / 2;
  quad(m, {-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}, {0, 1, 0}, uvScale);
  return m;
}

MeshData quadMesh() {
  // Faces -Z, towards a camera looking along +Z at it, like a sign on a wall.
  MeshData m;
  quad(m, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, -1});
  return m;
}

// A surface of revolution around Y from a profile of (radius, height, normal) points.
struct ProfilePoint {
  float radius, y;
  glm::vec2 normal;  // (outward, up)
};
void lathe(MeshData& m, const std::vector<ProfilePoint>& profile, int segments) {
  auto base = static_cast<std::uint32_t>(m.vertices.size());
  for (std::size_t i = 0; i < profile.size(); ++i) {
    for (int s = 0; s <= segments; ++s) {
      float a = glm::two_pi<float>() * s / segments;
      float ca = std::cos(a), sa = std::sin(a);
      const ProfilePoint& p = profile[i];
      glm::vec3 n(p.normal.x * ca, p.normal.y, p.normal.x * sa);
      m.vertices.push_back(
          {{p.radius * ca, p.y, p.radius * sa},
           glm::length(n) > 0 ? glm::normalize(n) : n,
           {static_cast<float>(s) / segments, static_cast<float>(i) / (profile.size() - 1)}});
    }
  }
  const auto row = static_cast<std::uint32_t>(segments + 1);
  for (std::uint32_t i = 0; i + 1 < profile.size(); ++i)
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
      std::uint32_t a = base + i * row + s, b = a + 1, c = a + row, d = c + 1;
      m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
    }
}

void disc(MeshData& m, float y, float radius, float up, int segments) {
  auto centre = static_cast<std::uint32_t>(m.vertices.size());
  m.vertices.push_back({{0, y, 0}, {0, up, 0}, {0.5f, 0.5f}});
  for (int s = 0; s <= segments; ++s) {
    float a = glm::two_pi<float>() * s / segments;
    m.vertices.push_back({{radius * std::cos(a), y, radius * std::sin(a)},
                          {0, up, 0},
                          {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}});
  }
  for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
    std::uint32_t a = centre + 1 + s, b = a + 1;
    if (up > 0)
      m.indices.insert(m.indices.end(), {centre, b, a});
    else
      m.indices.insert(m.indices.end(), {centre, a, b});
  }
}

MeshData cylinder() {
  MeshData m;
  lathe(m, {{0.5f, -1, {1, 0}}, {0.5f, 1, {1, 0}}}, 32);
  disc(m, 1, 0.5f, 1, 32);
  disc(m, -1, 0.5f, -1, 32);
  return m;
}

// Rings of a sphere of `radius` from the bottom pole to the top, with its centre raised by
// `lift` above the equator for the upper half and lowered for the lower one (a capsule).
std::vector<ProfilePoint> sphereProfile(float radius, float lift, int rings) {
  std::vector<ProfilePoint> p;
  for (int i = 0; i <= rings; ++i) {
    float t = -glm::half_pi<float>() + glm::pi<float>() * i / rings;
    float offset = t < 0 ? -lift : lift;
    if (i * 2 == rings) {  // the equator twice, so a capsule gets its straight side
      p.push_back({radius, -lift, {1, 0}});
      p.push_back({radius, lift, {1, 0}});
      continue;
    }
    p.push_back({radius * std::cos(t), radius * std::sin(t) + offset, {std::cos(t), std::sin(t)}});
  }
  return p;
}

MeshData sphere() {
  MeshData m;
  lathe(m, sphereProfile(0.5f, 0, 16), 32);
  return m;
}

MeshData capsule() {
  MeshData m;
  lathe(m, sphereProfile(0.5f, 0.5f, 16), 32);
  return m;
}

}  // namespace

const std::vector<std::string>& primitiveNames() {
  static const std::vector<std::string> names = {"box",      "plane",  "quad",
                                                 "cylinder", "sphere", "capsule"};
  return names;
}

std::optional<MeshData> primitive(std::string_view name) {
  std::optional<MeshData> m;
  if (name == "box")
    m = box();
  else if (name == "plane")
    m = plane(10, {10, 10});
  else if (name == "quad")
    m = quadMesh();
  else if (name == "cylinder")
    m = cylinder();
  else if (name == "sphere")
    m = sphere();
  else if (name == "capsule")
    m = capsule();
  if (m) m->computeBounds();
  return m;
}

}  // namespace engine::mesh
