// Triangle meshes on the CPU side: the primitives scene files name, and Wavefront OBJ models.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::render {

struct Vertex {
  glm::vec3 position{0};
  glm::vec3 normal{0, 1, 0};
  glm::vec2 uv{0};
};

struct MeshData {
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;  // three per triangle
  glm::vec3 boundsMin{0}, boundsMax{0};

  void computeBounds();
};

// "box", "plane", "quad", "cylinder", "sphere", "capsule" (see MeshRenderer for sizes), or nullopt
// for any other name.
std::optional<MeshData> primitive(std::string_view name);
// The primitive names, for messages.
const std::vector<std::string>& primitiveNames();

// Reads the text of a Wavefront OBJ file: v, vt, vn and f lines (polygons are fanned into
// triangles, negative indices count from the end); other lines are ignored. Faces without
// normals get flat ones. Returns nullopt with the reason and line in `error` for a malformed
// file or one with no triangles.
std::optional<MeshData> parseObj(std::string_view text, std::string& error);

}  // namespace engine::render
