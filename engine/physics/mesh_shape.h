// The collision shape of a mesh: the triangles of an engine/mesh MeshData in a Bullet triangle
// tree, made once per mesh name and physics world and shared by every mesh collider that names it.
#pragma once

#include <btBulletCollisionCommon.h>

#include <memory>
#include <string>

#include "engine/mesh/mesh.h"

namespace engine::physics {

struct MeshShape {
  btTriangleMesh triangles;
  std::unique_ptr<btBvhTriangleMeshShape> shape;  // unscaled; colliders wrap it to scale it
};

// The shape of `mesh`, without its triangles of no area (they could never be touched). nullptr,
// with the reason in `error` (which starts with mesh "NAME": like every mesh message), when no
// triangle is left.
std::shared_ptr<MeshShape> makeMeshShape(const mesh::MeshData& mesh, const std::string& name,
                                         std::string& error);

}  // namespace engine::physics
