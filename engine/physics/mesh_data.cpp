/*
 * Builds a triangle list and its Bullet tree from a primitive name or the text of a model file.
 * buildMesh tries the built-in names first, and only another name is read from the resource folder
 * and passed to parseObj. Both routes fill the same triangle list, which must be complete and not
 * empty before the tree is made over it. Failures come back as nullptr with a message, and the
 * half-filled mesh is dropped.
 */
#include "engine/physics/mesh_data.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "engine/core/resources.h"

namespace engine::physics {

namespace {

std::string lower(std::string s) {
  // std::tolower is undefined for negative values, which a plain char may hold for non-ASCII
  // bytes, hence the unsigned char parameter.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

void quad(btTriangleMesh& m, const btVector3& a, const btVector3& b, const btVector3& c, const btVector3& d) {
  // Splits along the diagonal a-c. Corners given counter-clockwise as seen from the front make
  // both normals point to the viewer, so a caller picks the facing by the corner order.
  m.addTriangle(a, b, c);
  m.addTriangle(a, c, d);
}

void cube(btTriangleMesh& m) {
  const float h = 0.5f;
  const btVector3 p[8] = {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h},
                          {-h, -h, h},  {h, -h, h},  {h, h, h},  {-h, h, h}};
  quad(m, p[0], p[3], p[2], p[1]);  // -Z
  quad(m, p[4], p[5], p[6], p[7]);  // +Z
  quad(m, p[0], p[4], p[7], p[3]);  // -X
  quad(m, p[1], p[2], p[6], p[5]);  // +X
  quad(m, p[3], p[7], p[6], p[2]);  // +Y
  quad(m, p[0], p[1], p[5], p[4]);  // -Y
}

// Parses "v x y z" and "f a b c ..." (indices may carry /uv/normal and may be negative).
bool parseObj(const std::string& text, btTriangleMesh& m, std::string& error) {
  std::vector<btVector3> vertices;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    std::istringstream in(line);
    std::string kind;
    if (!(in >> kind) || kind[0] == '#') continue;
    if (kind == "v") {
      float x, y, z;
      if (!(in >> x >> y >> z)) {
        error = "line " + std::to_string(number) + ": a vertex needs three numbers";
        return false;
      }
      vertices.emplace_back(x, y, z);
    } else if (kind == "f") {
      std::vector<int> face;
      std::string item;
      while (in >> item) {
        int index = 0;
        try {
          // Keeps the part before the first slash, so "7/2/3" gives 7. Text that is no number ends
          // up as 0, which is never a valid index because the format counts from 1.
          index = std::stoi(item.substr(0, item.find('/')));
        } catch (...) {
          index = 0;
        }
        const int count = static_cast<int>(vertices.size());
        // Negative indices count back from the latest vertex read so far. With 4 vertices, 1
        // becomes 0, -1 becomes 3, and 5 becomes 4, which is out of range.
        const int resolved = index < 0 ? count + index : index - 1;
        if (index == 0 || resolved < 0 || resolved >= count) {
          error = "line " + std::to_string(number) + ": face index " + item + " names no vertex";
          return false;
        }
        face.push_back(resolved);
      }
      if (face.size() < 3) {
        error = "line " + std::to_string(number) + ": a face needs three vertices";
        return false;
      }
      // Fans around the first corner: a face of corners 0 1 2 3 gives triangles 0 1 2 and 0 2 3.
      for (std::size_t i = 2; i < face.size(); ++i)
        m.addTriangle(vertices[face[0]], vertices[face[i - 1]], vertices[face[i]]);
    }
  }
  return true;
}

}  // namespace

const std::vector<std::string>& primitiveNames() {
  static const std::vector<std::string> names{"Cube", "Plane", "Quad"};
  return names;
}

std::shared_ptr<MeshData> buildMesh(const Resources& resources, const std::string& source, std::string& error) {
  auto data = std::make_shared<MeshData>();
  btTriangleMesh& m = data->triangles;
  // The lowered name serves only to match primitives; a file is read under the name exactly as
  // given.
  const std::string name = lower(source);
  if (name == "cube") {
    cube(m);
  } else if (name == "plane") {
    quad(m, {-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5});
  } else if (name == "quad") {
    quad(m, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0});
  } else {
    if (source.empty()) {
      error = "no mesh named (give a primitive: Cube, Plane, Quad, or a model file)";
      return nullptr;
    }
    const auto text = resources.readFile(source);
    if (!text) {
      error = "\"" + source + "\" is neither a primitive (Cube, Plane, Quad) nor a readable file in the resource folder";
      return nullptr;
    }
    std::string why;
    if (!parseObj(*text, m, why)) {
      error = "\"" + source + "\" " + why;
      return nullptr;
    }
  }
  if (m.getNumTriangles() == 0) {
    error = "\"" + source + "\" has no triangles";
    return nullptr;
  }
  // The shape keeps a pointer to the triangle list instead of a copy, so both live in one
  // MeshData. The tree is built in this constructor, so triangles have to be added before it.
  data->shape = std::make_unique<btBvhTriangleMeshShape>(&m, true);
  return data;
}

}  // namespace engine::physics
