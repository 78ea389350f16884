/*
 * Turns a mesh name into a collision shape that many colliders can share. buildShape looks the
 * name up in the world's table, loads and converts the mesh on a miss, then wraps the shared shape
 * in one that carries this collider's own scale. World::place compares shapeKey to learn that the
 * name has changed and the wrapper must be rebuilt.
 */
#include "engine/physics/mesh_collider.h"

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include <functional>

#include "engine/core/engine.h"
#include "engine/mesh/mesh.h"
#include "engine/physics/mesh_shape.h"
#include "engine/physics/physics.h"
#include "engine/physics/shape_errors.h"
#include "engine/physics/world.h"

namespace engine::physics {

Collider::ShapeKey MeshCollider::shapeKey() const {
  // A float holds whole numbers exactly only up to 2^24, so the hash goes in as two 24-bit pieces;
  // in one float its low bits would be rounded off.
  const std::size_t h = std::hash<std::string>{}(mesh);
  return {static_cast<float>(h & 0xffffff),
          static_cast<float>((h >> 24) & 0xffffff),
          static_cast<float>(mesh.size()),
          0,
          0,
          0};
}

std::unique_ptr<btCollisionShape> MeshCollider::buildShape(const glm::vec3& scale) {
  if (!physics()) return nullptr;
  World& w = physics()->world();
  auto it = w.meshes.find(mesh);
  if (it == w.meshes.end()) {
    std::string error;
    std::shared_ptr<MeshShape> data;
    if (std::optional<engine::mesh::MeshData> triangles =
            engine::mesh::loadMesh(engine().resources(), mesh, error))
      data = makeMeshShape(*triangles, mesh, error);
    // Nothing is stored on failure, so the next build with this name tries the load again.
    if (!data) {
      shapeError(*this, error);
      return nullptr;
    }
    it = w.meshes.emplace(mesh, std::move(data)).first;
  }
  if (scale.x == 0 || scale.y == 0 || scale.z == 0) {
    shapeError(*this, "a scale of 0 flattens the mesh away");
    return nullptr;
  }
  // The shared mesh lives as long as the service, so longer than any shape that wraps it.
  return std::make_unique<btScaledBvhTriangleMeshShape>(it->second->shape.get(), toBt(scale));
}

namespace {
const bool registered = [] {
  reflect::Class<MeshCollider>("MeshCollider")
      .module("engine")
      .base<Collider>()
      .field("mesh", &MeshCollider::mesh);
  return true;
}();
}  // namespace

}  // namespace engine::physics
