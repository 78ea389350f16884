// Triangle meshes for mesh colliders: built-in primitives by name, or simple model files (OBJ:
// "v" and "f" lines; faces of any size are fanned) from the resource folder.
#pragma once

#include <btBulletCollisionCommon.h>

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Resources;
}

namespace engine::physics {

struct MeshData {
  btTriangleMesh triangles;
  std::unique_ptr<btBvhTriangleMeshShape> shape;  // unscaled; colliders wrap it to scale it
};

// The names of the built-in primitives: "Cube" (1 m, centred), "Plane" (10 m square in XZ, facing
// up), "Quad" (1 m square in XY, facing -Z).
const std::vector<std::string>& primitiveNames();
// The mesh `source`: a primitive name (case ignored) or a path in the resource folder. nullptr,
// with the reason in `error`, when it is unknown, unreadable, malformed or has no triangles.
std::shared_ptr<MeshData> buildMesh(const Resources& resources, const std::string& source, std::string& error);

}  // namespace engine::physics
