#include "engine/physics/mesh_shape.h"

namespace engine::physics {

std::shared_ptr<MeshShape> makeMeshShape(const mesh::MeshData& mesh, const std::string& name,
                                         std::string& error) {
  auto data = std::make_shared<MeshShape>();
  btTriangleMesh& m = data->triangles;
  m.preallocateVertices(static_cast<int>(mesh.vertices.size()));
  m.preallocateIndices(static_cast<int>(mesh.indices.size()));
  for (const mesh::Vertex& v : mesh.vertices)
    m.findOrAddVertex({v.position.x, v.position.y, v.position.z}, false);
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const glm::vec3 a = mesh.vertices[mesh.indices[i]].position,
                    b = mesh.vertices[mesh.indices[i + 1]].position,
                    c = mesh.vertices[mesh.indices[i + 2]].position;
    // A sliver whose area is a millionth of its edges' squares is a line: a pole of a sphere, a
    // face of a model drawn twice over itself.
    const btVector3 e1(b.x - a.x, b.y - a.y, b.z - a.z), e2(c.x - a.x, c.y - a.y, c.z - a.z);
    if (!(e1.cross(e2).length() > 1e-6f * (e1.length2() + e2.length2()))) continue;
    m.addTriangleIndices(static_cast<int>(mesh.indices[i]), static_cast<int>(mesh.indices[i + 1]),
                         static_cast<int>(mesh.indices[i + 2]));
  }
  if (m.getNumTriangles() == 0) {
    error = "mesh \"" + name + "\": no triangle has an area";
    return nullptr;
  }
  data->shape = std::make_unique<btBvhTriangleMeshShape>(&m, true);
  return data;
}

}  // namespace engine::physics
