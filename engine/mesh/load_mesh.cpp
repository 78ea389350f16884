/*
 * Resolves a mesh name to mesh data, taking a built-in primitive first and otherwise an OBJ file
 * below models/. loadMesh rejects an empty name, tries the primitives, then checks the path, the
 * file's existence and its size before reading and parsing. Each failing step fills in the error
 * text and returns nothing, with a hint from near names when no file exists.
 */
#include <filesystem>

#include "engine/core/resources.h"
#include "engine/mesh/mesh.h"
#include "engine/mesh/size_text.h"
#include "engine/reflect/type.h"

namespace engine::mesh {

namespace {

std::string primitiveList() {
  std::string list;
  for (const std::string& p : primitiveNames()) list += (list.empty() ? "" : ", ") + p;
  return list;
}

// Whether the name would reach a file outside models/ or write a path in two ways.
bool reachesOut(std::string_view name) {
  // front() needs a non-empty name, which loadMesh ensures by rejecting the empty one earlier.
  if (name.front() == '/' || name.find('\\') != std::string_view::npos ||
      name.find('\0') != std::string_view::npos)
    return true;
  while (true) {
    const std::size_t slash = name.find('/');
    const std::string_view part = name.substr(0, slash);
    // "chairs/oak" passes as two plain parts, while "a//b" and "a/" are refused because each
    // yields an empty part.
    if (part.empty() || part == "." || part == "..") return true;
    if (slash == std::string_view::npos) return false;
    name.remove_prefix(slash + 1);
  }
}

// What the writer of a name that matches nothing probably meant.
std::string hint(std::string_view name, const Resources& resources) {
  std::string_view bare = name;
  if (bare.starts_with("models/")) bare.remove_prefix(7);
  if (bare.ends_with(".obj")) bare.remove_suffix(4);
  // A changed length means a prefix or suffix was stripped: "models/chair.obj" suggests "chair".
  // Otherwise the nearest primitive or model name is looked up.
  if (bare.size() != name.size() && !bare.empty())
    return "; a model file is named by its path below models/ without \".obj\": \"" +
           std::string(bare) + "\" for " + modelFile(bare);
  std::vector<std::string> candidates = primitiveNames();
  for (std::string& model : resources.list("models", ".obj"))
    candidates.push_back(std::move(model));
  const std::string near = reflect::nearestName(std::string(name), candidates);
  return near.empty() ? std::string() : "; did you mean \"" + near + "\"?";
}

}  // namespace

std::string modelFile(std::string_view name) { return "models/" + std::string(name) + ".obj"; }

std::optional<MeshData> loadMesh(const Resources& resources, std::string_view name,
                                 std::string& error, const ObjLimits& limits) {
  const std::string label = "mesh \"" + std::string(name) + "\": ";
  if (name.empty()) {
    error = label + "no mesh named; give a primitive (" + primitiveList() +
            ") or a model file's path below models/";
    return std::nullopt;
  }
  // Primitives come first, so a model file with the same name as one is not reached.
  if (std::optional<MeshData> m = primitive(name)) return m;
  if (reachesOut(name)) {
    error = label +
            "a model is named by its path below models/ without \".obj\"; a leading \"/\", \"..\", "
            "\".\", "
            "empty parts and backslashes are not allowed";
    return std::nullopt;
  }
  const std::string file = modelFile(name);
  if (!resources.exists(file)) {
    error = label + "no primitive of that name (" + primitiveList() + ") and no model file " +
            file + " in the resource folder" + hint(name, resources);
    return std::nullopt;
  }
  // Measured before it is read, so that a huge file is never held in memory.
  std::error_code ec;
  // The error_code form reports failure without throwing. If the size can't be determined, the
  // limit check is skipped and the read below decides.
  const std::uintmax_t bytes = std::filesystem::file_size(resources.path(file), ec);
  if (!ec && bytes > limits.bytes) {
    error = label + file + ": " + sizeProblem(static_cast<std::size_t>(bytes), limits);
    return std::nullopt;
  }
  const std::optional<std::string> text = resources.readFile(file);
  if (!text) {
    error = label + file + " cannot be read";
    return std::nullopt;
  }
  std::string why;
  std::optional<MeshData> m = parseObj(*text, why, limits);
  // error is written only on failure, so callers should test the returned optional and not the
  // text.
  if (!m) error = label + file + ": " + why;
  return m;
}

}  // namespace engine::mesh
