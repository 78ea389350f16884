// Triangle meshes on the CPU: the built-in primitives and Wavefront OBJ model files, named the
// same way by every component that takes a mesh (the mesh renderer, the mesh collider). No GL and
// no physics library here: the renderer uploads a MeshData, physics turns it into its own shape.
//
// Units and axes: positions are metres in the model's own space, in the engine's axes (+X right,
// +Y up, +Z forward); a model file's numbers are taken as they stand. Texture point (0, 0) is the
// bottom left of a picture.
//
// Winding: the front of a triangle (a, b, c) is the side that (b - a) x (c - a) points to, and its
// vertex normals point to that side too. This is the order model files are written in, so a
// model's flat normals point out of it. Neither drawing nor collision culls back faces today; the
// rule is what makes flat normals and any later culling agree.
//
// Ownership: every function returns a MeshData by value that the caller owns; nothing here
// caches or keeps a pointer. Callers cache by mesh name (one read per name and renderer or
// physics world).
#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Resources;
}

namespace engine::mesh {

struct Vertex {
  glm::vec3 position{0};
  glm::vec3 normal{0, 1, 0};  // length 1
  glm::vec2 uv{0};
};

struct MeshData {
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;    // three per triangle, each below vertices.size()
  glm::vec3 boundsMin{0}, boundsMax{0};  // of the positions; both 0 when there are none

  std::size_t triangleCount() const { return indices.size() / 3; }
  void computeBounds();
};

// The primitives, centred on the origin, one metre across unless said otherwise:
//   "box"      a 1 m cube
//   "plane"    10 x 10 m in XZ, facing +Y (its texture repeats ten times each way)
//   "quad"     1 x 1 m in XY, facing -Z (towards a camera that looks along +Z at it)
//   "cylinder" 1 m across, 2 m tall along Y, with caps
//   "sphere"   1 m across
//   "capsule"  1 m across, 2 m tall along Y
// Names are exact: "Box" is no primitive.
const std::vector<std::string>& primitiveNames();
// The primitive `name`, or nullopt for any other name.
std::optional<MeshData> primitive(std::string_view name);

// What one model file may hold. A file past a limit is refused as a whole, with a message that
// says which limit.
struct ObjLimits {
  std::size_t bytes = 16u << 20;     // size of the file
  std::size_t vertices = 1u << 20;   // distinct corners (v/vt/vn combinations) of the result
  std::size_t triangles = 1u << 20;  // after faces are fanned
  float coordinate = 100000;         // largest magnitude of any coordinate, in metres
};

// Reads the text of a Wavefront OBJ file: "v x y z", "vt u v", "vn x y z" and "f" lines; every
// other line ("o", "g", "s", "usemtl", "mtllib", "#" comments, ...) is skipped. A face corner is
// v, v/vt, v//vn or v/vt/vn, 1-based or negative from the end of what is read so far; polygons
// are fanned from their first corner. Corners with the same v/vt/vn share one vertex. Normals are
// made length 1. A corner without a normal, or whose normal has no length, gets the face's flat
// normal: (b - a) x (c - a) of its first three corners, or of the whole polygon when those lie on
// a line. Texture points without a vt are (0, 0).
//
// nullopt, with `error` set, for text that is not such a file: "line N: what is wrong" for the
// first bad line (a count or number missing, not a number, not finite, past the coordinate
// limit; a face naming a vertex, texture point or normal that does not exist, or with fewer than
// three corners; a limit passed), or a message about the whole text ("the file is empty",
// "no faces", its size). Never reads past `text`, whatever it holds.
std::optional<MeshData> parseObj(std::string_view text, std::string& error,
                                 const ObjLimits& limits = {});

// The file of model NAME: "models/NAME.obj" in the resource folder.
std::string modelFile(std::string_view name);

// The mesh that a scene file names with `name`: a primitive, or else the model file
// models/NAME.obj of the resource folder, where NAME is the file's path below models/ without
// ".obj" ("chair", "kitchen/table"). Primitives win over a model file of the same name.
//
// nullopt, with `error` set, when there is no such mesh or its file is broken. The message is
// the same for every caller and starts with mesh "NAME": ...; a broken file's message names the
// file (relative to the resource folder) and the line. Names that reach out of models/ ("..",
// ".", an empty part, a leading or doubled "/", a backslash) are refused.
std::optional<MeshData> loadMesh(const Resources& resources, std::string_view name,
                                 std::string& error, const ObjLimits& limits = {});

}  // namespace engine::mesh
