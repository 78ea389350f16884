/*
 * Builds triangle meshes in memory, either from a primitive's name or from the text of an OBJ
 * file. The primitives are put together by helpers that append vertices and indices to a mesh
 * passed in, so a shape such as the cylinder is made by calling several in turn. The parser
 * instead gathers points, texture points and normals in lists, and turns face corners into
 * vertices as it meets them. Both routes finish by computing the bounds, which must come after the
 * last vertex is added.
 */
#include "engine/render/mesh_data.h"

#include <charconv>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <map>
#include <tuple>

namespace engine::render {

void MeshData::computeBounds() {
  // An empty mesh gets a zero box at the origin, since there is no first vertex to start from.
  if (vertices.empty()) {
    boundsMin = boundsMax = glm::vec3(0);
    return;
  }
  // Starting from a real vertex rather than from zero keeps the origin out of the box: positions
  // with x from 3 to 5 give a minimum of 3, not 0.
  boundsMin = boundsMax = vertices.front().position;
  for (const Vertex& v : vertices) {
    boundsMin = glm::min(boundsMin, v.position);
    boundsMax = glm::max(boundsMax, v.position);
  }
}

namespace {

// Adds a quad with corners in counter-clockwise order seen from its front (the side `normal`
// points to).
void quad(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 normal, glm::vec2 uvScale = {1, 1}) {
  // Taken before the corners are added, so the indices stay right when the mesh already holds
  // other parts.
  auto base = static_cast<std::uint32_t>(m.vertices.size());
  m.vertices.push_back({a, normal, glm::vec2(0, 0) * uvScale});
  m.vertices.push_back({b, normal, glm::vec2(1, 0) * uvScale});
  m.vertices.push_back({c, normal, glm::vec2(1, 1) * uvScale});
  m.vertices.push_back({d, normal, glm::vec2(0, 1) * uvScale});
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// The faces share no vertices, because a shared corner could carry just one normal and the edges
// would shade as if rounded. That makes 24 vertices and 36 indices.
MeshData box() {
  MeshData m;
  const float h = 0.5f;
  // Each face: corners seen from outside, counter-clockwise.
  quad(m, {h, -h, -h}, {h, -h, h}, {h, h, h}, {h, h, -h}, {1, 0, 0});
  quad(m, {-h, -h, h}, {-h, -h, -h}, {-h, h, -h}, {-h, h, h}, {-1, 0, 0});
  quad(m, {-h, h, -h}, {h, h, -h}, {h, h, h}, {-h, h, h}, {0, 1, 0});
  quad(m, {-h, -h, h}, {h, -h, h}, {h, -h, -h}, {-h, -h, -h}, {0, -1, 0});
  quad(m, {h, -h, h}, {-h, -h, h}, {-h, h, h}, {h, h, h}, {0, 0, 1});
  quad(m, {-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h}, {0, 0, -1});
  return m;
}

// The texture coordinates run from 0 to uvScale over the whole side. With size 10 and scale 10, as
// the "plane" primitive asks, one unit of length covers one unit of texture.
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
// Sweeps the profile around Y, one row of vertices per profile point. The profile needs at least
// two points, as the v coordinate divides by its size less one.
void lathe(MeshData& m, const std::vector<ProfilePoint>& profile, int segments) {
  auto base = static_cast<std::uint32_t>(m.vertices.size());
  for (std::size_t i = 0; i < profile.size(); ++i) {
    // Goes up to and including `segments`: the last vertex of a row lies on the first, but has u =
    // 1 instead of 0, so the texture does not run backwards across the seam.
    for (int s = 0; s <= segments; ++s) {
      float a = glm::two_pi<float>() * s / segments;
      float ca = std::cos(a), sa = std::sin(a);
      const ProfilePoint& p = profile[i];
      glm::vec3 n(p.normal.x * ca, p.normal.y, p.normal.x * sa);
      m.vertices.push_back({{p.radius * ca, p.y, p.radius * sa}, glm::length(n) > 0 ? glm::normalize(n) : n,
                            {static_cast<float>(s) / segments, static_cast<float>(i) / (profile.size() - 1)}});
    }
  }
  const auto row = static_cast<std::uint32_t>(segments + 1);
  for (std::uint32_t i = 0; i + 1 < profile.size(); ++i)
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
      // The four corners of one patch: a and b on this row, c and d above them on the next. With
      // 32 segments a row is 33 long, so the first patch is 0, 1, 33, 34 and gives triangles
      // 0-33-1 and 1-33-34.
      std::uint32_t a = base + i * row + s, b = a + 1, c = a + row, d = c + 1;
      m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
    }
}

// A flat cap with vertices of its own, since its normals point along Y while those of the side it
// closes point outwards.
void disc(MeshData& m, float y, float radius, float up, int segments) {
  auto centre = static_cast<std::uint32_t>(m.vertices.size());
  m.vertices.push_back({{0, y, 0}, {0, up, 0}, {0.5f, 0.5f}});
  for (int s = 0; s <= segments; ++s) {
    float a = glm::two_pi<float>() * s / segments;
    m.vertices.push_back({{radius * std::cos(a), y, radius * std::sin(a)}, {0, up, 0},
                          {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}});
  }
  for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
    // The rim starts right after the centre vertex. The order of a and b flips with the sign of
    // `up`, so the winding follows the side the cap faces.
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
    // Latitude from -90 to 90 degrees. With 16 rings, i = 0 is the bottom pole, i = 8 the equator
    // and i = 12 lies at 45 degrees.
    float t = -glm::half_pi<float>() + glm::pi<float>() * i / rings;
    float offset = t < 0 ? -lift : lift;
    // Needs an even `rings`, or no step lands on the equator. With 16 rings the profile has 18
    // points; at lift 0 the two equator points coincide and the band between them has no area.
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

// Half-spheres of radius 0.5 moved 0.5 up and down, so it reaches from y = -1 to 1 with a straight
// side between -0.5 and 0.5.
MeshData capsule() {
  MeshData m;
  lathe(m, sphereProfile(0.5f, 0.5f, 16), 32);
  return m;
}

}  // namespace

// Must be kept in step with the names that primitive() compares against.
const std::vector<std::string>& primitiveNames() {
  static const std::vector<std::string> names = {"box", "plane", "quad", "cylinder", "sphere", "capsule"};
  return names;
}

std::optional<MeshData> primitive(std::string_view name) {
  std::optional<MeshData> m;
  if (name == "box") m = box();
  else if (name == "plane") m = plane(10, {10, 10});
  else if (name == "quad") m = quadMesh();
  else if (name == "cylinder") m = cylinder();
  else if (name == "sphere") m = sphere();
  else if (name == "capsule") m = capsule();
  if (m) m->computeBounds();
  return m;
}

namespace {

// Takes one number off the front of `s`, so calls in a row read the numbers of a line in order.
// Text after the number is left in place.
bool readFloat(std::string_view& s, float& out) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  if (s.empty()) return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // from_chars also accepts "inf" and "nan", which would spoil the bounds, so they count as
  // errors.
  if (ec != std::errc() || !std::isfinite(out)) return false;
  s.remove_prefix(static_cast<std::size_t>(end - s.data()));
  return true;
}

// One index of a face corner: 1-based, or negative from the end; 0 is absent.
bool resolve(long value, std::size_t count, long& out) {
  // With 8 points, 1 becomes 0 and 8 becomes 7, while -1 becomes 7 and -8 becomes 0. The values 0,
  // 9 and -9 are refused.
  if (value > 0 && static_cast<std::size_t>(value) <= count) out = value - 1;
  else if (value < 0 && static_cast<std::size_t>(-value) <= count) out = static_cast<long>(count) + value;
  else return false;
  return true;
}

}  // namespace

std::optional<MeshData> parseObj(std::string_view text, std::string& error) {
  std::vector<glm::vec3> positions, normals;
  std::vector<glm::vec2> uvs;
  MeshData m;
  // Maps a combination of point, texture point and normal to the vertex made for it, so that
  // neighbouring faces share vertices.
  std::map<std::tuple<long, long, long>, std::uint32_t> corners;
  std::vector<std::uint32_t> face;
  int lineNo = 0;
  auto fail = [&](const std::string& why) {
    error = "line " + std::to_string(lineNo) + ": " + why;
    return std::nullopt;
  };
  while (!text.empty()) {
    ++lineNo;
    std::size_t eol = text.find('\n');
    std::string_view line = text.substr(0, eol);
    // A last line without a newline has no `eol`; the rest of the text is then consumed, which
    // ends the loop.
    text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    std::size_t sp = line.find_first_of(" \t");
    std::string_view key = line.substr(0, sp);
    std::string_view rest = sp == std::string_view::npos ? std::string_view() : line.substr(sp);
    if (key == "v" || key == "vn") {
      glm::vec3 p;
      if (!readFloat(rest, p.x) || !readFloat(rest, p.y) || !readFloat(rest, p.z))
        return fail("a " + std::string(key) + " line needs three numbers");
      (key == "v" ? positions : normals).push_back(p);
    } else if (key == "vt") {
      glm::vec2 t;
      if (!readFloat(rest, t.x) || !readFloat(rest, t.y)) return fail("a vt line needs two numbers");
      uvs.push_back(t);
    } else if (key == "f") {
      face.clear();
      // Set by the first corner without a normal, and kept for the remaining corners of the face.
      bool flat = false;
      while (true) {
        while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
        if (rest.empty()) break;
        std::size_t end = rest.find_first_of(" \t");
        std::string_view corner = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
        // Zero marks a part left out: "7//3" gives 7, 0, 3, and "7" gives 7, 0, 0.
        long parts[3] = {0, 0, 0};
        for (int k = 0; k < 3 && !corner.empty(); ++k) {
          std::size_t slash = corner.find('/');
          std::string_view part = corner.substr(0, slash);
          if (!part.empty()) {
            auto [e, ec] = std::from_chars(part.data(), part.data() + part.size(), parts[k]);
            if (ec != std::errc() || e != part.data() + part.size()) return fail("a face corner is not v/vt/vn numbers");
          }
          corner.remove_prefix(slash == std::string_view::npos ? corner.size() : slash + 1);
        }
        long v = -1, t = -1, n = -1;
        // Indices are checked against the points read so far, so a face must come after the lines
        // it refers to, and negative ones count back from this place in the text. The point itself
        // is required; the other two parts are not.
        if (!resolve(parts[0], positions.size(), v)) return fail("a face names a vertex that does not exist");
        if (parts[1] != 0 && !resolve(parts[1], uvs.size(), t)) return fail("a face names a texture point that does not exist");
        if (parts[2] != 0 && !resolve(parts[2], normals.size(), n)) return fail("a face names a normal that does not exist");
        if (n < 0) flat = true;
        auto keyT = std::make_tuple(v, t, flat ? -2 - static_cast<long>(m.vertices.size()) : n);
        auto found = corners.find(keyT);
        // Corners of a flat face are neither looked up nor stored, because their normal belongs to
        // this face alone.
        if (found == corners.end() || flat) {
          auto index = static_cast<std::uint32_t>(m.vertices.size());
          m.vertices.push_back({positions[static_cast<std::size_t>(v)],
                                n >= 0 ? glm::normalize(normals[static_cast<std::size_t>(n)]) : glm::vec3(0),
                                t >= 0 ? uvs[static_cast<std::size_t>(t)] : glm::vec2(0)});
          if (!flat) corners.emplace(keyT, index);
          face.push_back(index);
        } else {
          face.push_back(found->second);
        }
      }
      if (face.size() < 3) return fail("a face needs at least three corners");
      if (flat) {
        // The plane is taken from the first three corners. If they lie on one line, the normal
        // falls back to straight up. Corners that brought their own normal keep it, as just the
        // zero placeholders are filled in.
        glm::vec3 a = m.vertices[face[0]].position, b = m.vertices[face[1]].position, c = m.vertices[face[2]].position;
        glm::vec3 nrm = glm::cross(b - a, c - a);
        nrm = glm::length(nrm) > 0 ? glm::normalize(nrm) : glm::vec3(0, 1, 0);
        for (std::uint32_t i : face)
          if (m.vertices[i].normal == glm::vec3(0)) m.vertices[i].normal = nrm;
      }
      // Five corners give 0-1-2, 0-2-3 and 0-3-4. A fan like this covers convex polygons
      // correctly.
      for (std::size_t i = 1; i + 1 < face.size(); ++i) m.indices.insert(m.indices.end(), {face[0], face[i], face[i + 1]});
    }
  }
  if (m.indices.empty()) {
    error = "no faces";
    return std::nullopt;
  }
  m.computeBounds();
  return m;
}

}  // namespace engine::render
