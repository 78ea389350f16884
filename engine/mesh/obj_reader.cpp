#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <unordered_map>

#include "engine/mesh/mesh.h"
#include "engine/mesh/size_text.h"

namespace engine::mesh {

namespace {

constexpr std::size_t absent = static_cast<std::size_t>(-1);

void skipBlanks(std::string_view& s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
}

// One number of a v, vt or vn line; false when it is missing, not a number or not finite.
bool readFloat(std::string_view& s, float& out) {
  skipBlanks(s);
  if (s.empty()) return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  if (ec != std::errc() || !std::isfinite(out)) return false;
  s.remove_prefix(static_cast<std::size_t>(end - s.data()));
  return true;
}

// One index of a face corner: 1-based, or negative from the end of the `count` read so far; 0
// and anything beyond the ends name nothing.
bool resolve(long value, std::size_t count, std::size_t& out) {
  if (value > 0) {
    if (static_cast<unsigned long>(value) > count) return false;
    out = static_cast<std::size_t>(value) - 1;
  } else if (value < 0) {
    const unsigned long back = 0ul - static_cast<unsigned long>(value);  // no overflow at LONG_MIN
    if (back > count) return false;
    out = count - back;
  } else {
    return false;
  }
  return true;
}

// Length 1, or 0 when the direction has no length (or none a float can hold).
glm::vec3 unit(const glm::dvec3& d) {
  const double length = glm::length(d);
  if (!(length > 0) || !std::isfinite(length)) return glm::vec3(0);
  return glm::vec3(d / length);
}

// The flat normal of a polygon: the direction of (b - a) x (c - a) of its first three corners;
// when those lie on a line, Newell's sum over all of them (the mean over its fan). Up when the
// polygon has no area. Floats suffice: coordinates are within the coordinate limit, far from
// where their products could overflow.
glm::vec3 polygonNormal(const MeshData& m, const std::vector<std::uint32_t>& face) {
  const glm::vec3 a = m.vertices[face[0]].position;
  glm::vec3 n = glm::cross(m.vertices[face[1]].position - a, m.vertices[face[2]].position - a);
  if (n == glm::vec3(0) && face.size() > 3) {
    glm::vec3 p = m.vertices[face.back()].position;
    for (std::uint32_t i : face) {
      const glm::vec3 q = m.vertices[i].position;
      n += glm::vec3((p.y - q.y) * (p.z + q.z), (p.z - q.z) * (p.x + q.x),
                     (p.x - q.x) * (p.y + q.y));
      p = q;
    }
  }
  const float length = glm::length(n);
  return length > 0 ? n / length : glm::vec3(0, 1, 0);
}

std::string amount(std::size_t bytes) {
  char text[32];
  if (bytes >= (1u << 20))
    std::snprintf(text, sizeof text, "%.1f MiB", static_cast<double>(bytes) / (1u << 20));
  else if (bytes >= (1u << 10))
    std::snprintf(text, sizeof text, "%.1f KiB", static_cast<double>(bytes) / (1u << 10));
  else
    std::snprintf(text, sizeof text, "%zu bytes", bytes);
  return text;
}

std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

struct Corner {
  std::size_t v, t, n;
  bool operator==(const Corner&) const = default;
};
struct CornerHash {
  std::size_t operator()(const Corner& c) const {
    std::size_t h = c.v * 0x9E3779B97F4A7C15ull;
    h ^= c.t + 0x7F4A7C159E3779B9ull + (h << 6) + (h >> 2);
    h ^= c.n + 0x94D049BB133111EBull + (h << 6) + (h >> 2);
    return h;
  }
};

}  // namespace

std::string sizeProblem(std::size_t bytes, const ObjLimits& limits) {
  return "the file is " + amount(bytes) + "; a model file may be at most " + amount(limits.bytes);
}

std::optional<MeshData> parseObj(std::string_view text, std::string& error,
                                 const ObjLimits& limits) {
  if (text.empty()) {
    error = "the file is empty";
    return std::nullopt;
  }
  if (text.size() > limits.bytes) {
    error = sizeProblem(text.size(), limits);
    return std::nullopt;
  }
  // Vertex indices are 32 bits wide, whatever the limit says.
  const std::size_t vertexLimit = std::min<std::size_t>(limits.vertices, UINT32_MAX);
  std::vector<glm::vec3> positions, normals;  // a normal that is no direction is kept as 0
  std::vector<glm::vec2> uvs;
  MeshData m;
  std::unordered_map<Corner, std::uint32_t, CornerHash> corners;
  std::vector<std::uint32_t> face;
  std::vector<std::size_t> flat;  // the places in `face` of corners without a usable normal
  long lineNo = 0;
  auto fail = [&](const std::string& why) {
    error = "line " + std::to_string(lineNo) + ": " + why;
    return std::nullopt;
  };
  auto tooMany = [&](const char* what, std::size_t limit) {
    return fail("more than " + std::to_string(limit) + " " + what + ", the most a model may have");
  };
  while (!text.empty()) {
    ++lineNo;
    std::size_t eol = text.find('\n');
    std::string_view line = text.substr(0, eol);
    text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (std::size_t hash = line.find('#'); hash != std::string_view::npos)
      line = line.substr(0, hash);
    skipBlanks(line);
    std::size_t sp = line.find_first_of(" \t");
    std::string_view key = line.substr(0, sp);
    std::string_view rest = sp == std::string_view::npos ? std::string_view() : line.substr(sp);
    if (key == "v") {
      glm::vec3 p;
      if (!readFloat(rest, p.x) || !readFloat(rest, p.y) || !readFloat(rest, p.z))
        return fail("a v line needs three numbers");
      for (int k = 0; k < 3; ++k)
        if (std::abs(p[k]) > limits.coordinate)
          return fail("a coordinate beyond " + number(limits.coordinate) +
                      " m from the model's origin");
      positions.push_back(p);
    } else if (key == "vn") {
      glm::vec3 n;
      if (!readFloat(rest, n.x) || !readFloat(rest, n.y) || !readFloat(rest, n.z))
        return fail("a vn line needs three numbers");
      normals.push_back(unit(glm::dvec3(n)));
    } else if (key == "vt") {
      glm::vec2 t;
      if (!readFloat(rest, t.x) || !readFloat(rest, t.y))
        return fail("a vt line needs two numbers");
      uvs.push_back(t);
    } else if (key == "f") {
      face.clear();
      flat.clear();
      const std::size_t triangles = m.triangleCount();
      while (true) {
        skipBlanks(rest);
        if (rest.empty()) break;
        std::size_t end = rest.find_first_of(" \t");
        std::string_view corner = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
        long parts[3] = {0, 0, 0};
        for (int k = 0; k < 3 && !corner.empty(); ++k) {
          std::size_t slash = corner.find('/');
          std::string_view part = corner.substr(0, slash);
          if (!part.empty()) {
            auto [e, ec] = std::from_chars(part.data(), part.data() + part.size(), parts[k]);
            if (e != part.data() + part.size() ||
                (ec != std::errc() && ec != std::errc::result_out_of_range))
              return fail("a face corner is not v/vt/vn numbers");
            // An index too large for any count names nothing, like any other beyond the end.
            if (ec == std::errc::result_out_of_range)
              parts[k] = part.front() == '-' ? LONG_MIN : LONG_MAX;
          }
          corner.remove_prefix(slash == std::string_view::npos ? corner.size() : slash + 1);
        }
        std::size_t v = absent, t = absent, n = absent;
        if (!resolve(parts[0], positions.size(), v))
          return fail("a face names a vertex that does not exist");
        if (parts[1] != 0 && !resolve(parts[1], uvs.size(), t))
          return fail("a face names a texture point that does not exist");
        if (parts[2] != 0 && !resolve(parts[2], normals.size(), n))
          return fail("a face names a normal that does not exist");
        if (n != absent && normals[n] == glm::vec3(0)) n = absent;
        const Vertex vertex{positions[v], n != absent ? normals[n] : glm::vec3(0),
                            t != absent ? uvs[t] : glm::vec2(0)};
        if (n == absent) {
          // Its normal is the face's own, so it is shared with no other face.
          if (m.vertices.size() >= vertexLimit) return tooMany("vertices", vertexLimit);
          flat.push_back(face.size());
          face.push_back(static_cast<std::uint32_t>(m.vertices.size()));
          m.vertices.push_back(vertex);
        } else if (auto [it, added] = corners.try_emplace(
                       Corner{v, t, n}, static_cast<std::uint32_t>(m.vertices.size()));
                   added) {
          if (m.vertices.size() >= vertexLimit) return tooMany("vertices", vertexLimit);
          face.push_back(it->second);
          m.vertices.push_back(vertex);
        } else {
          face.push_back(it->second);
        }
        if (face.size() >= 3 && triangles + face.size() - 2 > limits.triangles)
          return tooMany("triangles", limits.triangles);
      }
      if (face.size() < 3) return fail("a face needs at least three corners");
      if (!flat.empty()) {
        const glm::vec3 normal = polygonNormal(m, face);
        for (std::size_t i : flat) m.vertices[face[i]].normal = normal;
      }
      for (std::size_t i = 1; i + 1 < face.size(); ++i)
        m.indices.insert(m.indices.end(), {face[0], face[i], face[i + 1]});
    }
  }
  if (m.indices.empty()) {
    error = "no faces";
    return std::nullopt;
  }
  m.computeBounds();
  return m;
}

}  // namespace engine::mesh
