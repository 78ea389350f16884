// Model files come from whoever makes the game's content, so any bytes must read without harm:
// either a refusal that says where (a line, or the file as a whole) or a mesh that every user can
// take as it is: indices within the vertices, finite positions inside the coordinate limit,
// normals of length 1, bounds around every position, and no more than the limits allow. Small
// limits let short inputs reach them.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/mesh/mesh.h"

namespace {

[[noreturn]] void broken(const char* what) {
  std::fprintf(stderr, "model reader: %s\n", what);
  std::abort();
}

bool finite(const glm::vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

void check(std::string_view text, const engine::mesh::ObjLimits& limits) {
  std::string error;
  const std::optional<engine::mesh::MeshData> m = engine::mesh::parseObj(text, error, limits);
  if (!m) {
    if (error.empty()) broken("a refusal without a reason");
    if (error.find('\n') != std::string::npos) broken("a reason of more than one line");
    const bool whole =
        error == "no faces" || error == "the file is empty" || error.starts_with("the file is ");
    if (!whole && !error.starts_with("line ")) broken("a reason that names no line");
    return;
  }
  if (m->indices.empty() || m->indices.size() % 3 != 0) broken("indices are not whole triangles");
  if (m->triangleCount() > limits.triangles) broken("more triangles than the limit");
  if (m->vertices.size() > limits.vertices) broken("more vertices than the limit");
  for (std::uint32_t i : m->indices)
    if (i >= m->vertices.size()) broken("an index past the vertices");
  for (const engine::mesh::Vertex& v : m->vertices) {
    if (!finite(v.position) || !finite(v.normal) || !std::isfinite(v.uv.x) ||
        !std::isfinite(v.uv.y))
      broken("a number that is not finite");
    for (int k = 0; k < 3; ++k) {
      if (std::abs(v.position[k]) > limits.coordinate) broken("a coordinate past the limit");
      if (v.position[k] < m->boundsMin[k] || v.position[k] > m->boundsMax[k])
        broken("a position outside the bounds");
    }
    const float length =
        std::sqrt(v.normal.x * v.normal.x + v.normal.y * v.normal.y + v.normal.z * v.normal.z);
    if (std::abs(length - 1) > 1e-3f) broken("a normal not of length 1");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  check(text, {});
  check(text, {.bytes = 4096, .vertices = 64, .triangles = 64, .coordinate = 1000});
  return 0;
}
