/*
 * Turns a scene or template name into objects: the name is checked and mapped to a path, the file
 * is read and parsed, and a SceneBuilder fills the given scene from the document. buildFile does
 * this work for both kinds and returns a list of problems, where an empty list means success. The
 * two SceneFiles methods choose the resource folder, call buildFile and fold its list into one
 * error text.
 */
#include "engine/data/scene_files.h"

#include "engine/core/engine.h"
#include "engine/data/json_file.h"
#include "engine/data/scene_builder.h"
#include "engine/data/wording.h"

namespace engine::data {

namespace {

const char* folderOf(FileKind kind) { return kind == FileKind::Scene ? "scenes" : "templates"; }

// Expects at least one problem; both callers make sure of that. A single problem stands alone,
// while three give "3 problems:" followed by one line for each.
std::string summary(const std::vector<std::string>& problems) {
  if (problems.size() == 1) return problems.front();
  return std::to_string(problems.size()) + " problems:\n" + wording::joined(problems, "\n");
}

}  // namespace

// Names come from scene data and code; one that could leave the folder is refused.
bool validName(const std::string& name) {
  // An empty name would give "scenes/.json", and C file calls would end the path at an embedded
  // NUL.
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("/\\") == std::string::npos && name.find('\0') == std::string::npos;
}

std::string fileOf(FileKind kind, const std::string& name) {
  return std::string(folderOf(kind)) + "/" + name + ".json";
}

std::vector<std::string> buildFile(const Resources& resources, FileKind kind,
                                   const std::string& name, Scene& into, SceneObject** root) {
  // Cleared first, so that every early return below leaves the caller with a null root.
  if (root) *root = nullptr;
  const char* what = kind == FileKind::Scene ? "scene" : "template";
  if (!validName(name))
    return {std::string("not a valid ") + what + " name: " + wording::quote(name)};
  const std::string file = fileOf(kind, name);
  // What the data names is looked up in the scene's engine (a sound clip by name, say).
  Engine::CurrentScope building(into.engine());
  SceneBuilder builder(into, file, &resources);
  // Must come before the build, since the builder finds a template placed inside itself by the
  // names in this chain.
  if (kind == FileKind::Template) builder.placing(name);
  if (!resources.exists(file)) {
    builder.fileProblem(std::string("no ") + what + " " + wording::quote(name) +
                        " (the file does not exist in " + wording::quote(resources.root()) + ")" +
                        wording::hint(name, resources.list(folderOf(kind))));
    return builder.problems();
  }
  auto text = resources.readFile(file);
  if (!text) {
    builder.fileProblem("the file cannot be read");
    return builder.problems();
  }
  std::vector<std::string> syntax;
  auto document = parseJsonText(*text, syntax);
  for (const std::string& s : syntax) builder.fileProblem(s);
  // Only a null document ends the work here. Messages that come along with a document stay in the
  // list while the build goes on to add its own.
  if (!document) return builder.problems();
  if (kind == FileKind::Scene) {
    builder.buildScene(*document);
  } else {
    SceneObject* made = builder.buildTemplate(*document);
    // The root is handed out even when problems were found, so a caller has to look at the
    // returned list before using it.
    if (root) *root = made;
  }
  return builder.problems();
}

const Resources& SceneFiles::resourcesOf(Engine& engine) const {
  return resources_ ? *resources_ : engine.resources();
}

bool SceneFiles::buildScene(Engine& engine, const std::string& name, Scene& into,
                            std::string& error) {
  auto problems = buildFile(resourcesOf(engine), FileKind::Scene, name, into);
  if (problems.empty()) return true;
  error = summary(problems);
  return false;
}

SceneObject* SceneFiles::buildTemplate(Engine& engine, const std::string& name, Scene& into,
                                       std::string& error) {
  SceneObject* root = nullptr;
  auto problems = buildFile(resourcesOf(engine), FileKind::Template, name, into, &root);
  // Both conditions count: a root from a build with problems is not returned, and a clean list
  // without a root is still a failure with its own text.
  if (problems.empty() && root) return root;
  error = problems.empty() ? "the template made no object" : summary(problems);
  return nullptr;
}

}  // namespace engine::data
