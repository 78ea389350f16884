#include "engine/data/validate.h"

#include <filesystem>

#include "engine/core/engine.h"
#include "engine/data/scene_files.h"
#include "engine/input/action_asset.h"

namespace engine::data {

std::vector<std::string> validateAll(Engine& engine, const Resources& resources) {
  std::vector<std::string> problems;
  std::error_code ec;
  if (!std::filesystem::is_directory(resources.path("scenes"), ec) &&
      !std::filesystem::is_directory(resources.path("templates"), ec)) {
    problems.push_back(resources.root() +
                       ": no scenes/ or templates/ folder here; is this the resource folder?");
    return problems;
  }
  for (FileKind kind : {FileKind::Scene, FileKind::Template}) {
    for (const std::string& name :
         resources.list(kind == FileKind::Scene ? "scenes" : "templates")) {
      Scene throwaway(engine, name);
      try {
        for (std::string& line : buildFile(resources, kind, name, throwaway))
          problems.push_back(std::move(line));
      } catch (const std::exception& e) {
        // A component's own constructor may throw; the file is still reported, and the check goes
        // on.
        problems.push_back(fileOf(kind, name) + ": building failed: " + e.what());
      }
    }
  }
  // Input action definitions: each must build an asset.
  for (const std::string& name : resources.list("input")) {
    const std::string file = "input/" + name + ".json";
    const auto text = resources.readFile(file);
    if (!text) {
      problems.push_back(file + ": the file cannot be read");
      continue;
    }
    try {
      input::ActionAsset::fromJson(*text);
    } catch (const std::exception& e) {
      problems.push_back(file + ": " + e.what());
    }
  }
  return problems;
}

std::vector<std::string> validateAll(const Resources& resources) {
  if (Engine* running = Engine::current()) return validateAll(*running, resources);
  Engine engine(EngineOptions{resources.root(), "", 0});
  return validateAll(engine, resources);
}

}  // namespace engine::data
