#include "engine/data/validate.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/data/scene_files.h"
#include "engine/data/wording.h"
#include "engine/input/action_asset.h"

namespace engine::data {

namespace {

// What a member marked Required needs, in the words of a scene file.
std::string requiredWording(const reflect::Member& member) {
  const reflect::Type* type = member.valueType();
  if (type && type->isText()) return "required, but the text is empty";
  if (type && type->isCollection())
    return "required, but the list is empty or one of its entries is not set";
  return "required, but not set: name the object or component it needs";
}

// Names every component field marked Required that the built scene leaves unfilled, unless the
// builder has already reported that field (a reference that resolved to nothing, say).
void checkRequired(const Scene& built, const std::string& file, std::size_t firstOfFile,
                   std::vector<std::string>& problems) {
  for (const auto& object : built.objects()) {
    for (const auto& component : object->components()) {
      const reflect::Value self = reflect::Value::ref(component.get());
      for (const reflect::Member* member : reflect::unfilledRequired(self)) {
        const std::string place = file + ": object " + wording::quote(object->path()) +
                                  ", component " + wording::quote(component->type().name()) +
                                  ", field " + wording::quote(member->name());
        const bool reported =
            std::any_of(problems.begin() + static_cast<std::ptrdiff_t>(firstOfFile), problems.end(),
                        [&](const std::string& p) { return p.starts_with(place); });
        if (!reported) problems.push_back(place + ": " + requiredWording(*member));
      }
    }
  }
}

}  // namespace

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
      const std::size_t firstOfFile = problems.size();
      try {
        for (std::string& line : buildFile(resources, kind, name, throwaway))
          problems.push_back(std::move(line));
        // A template's holes may be filled where a scene places it; a scene is checked whole.
        if (kind == FileKind::Scene)
          checkRequired(throwaway, fileOf(kind, name), firstOfFile, problems);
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
  if (Engine* atWork = Engine::current()) return validateAll(*atWork, resources);
  Engine engine(EngineOptions{resources.root(), "", 0});
  return validateAll(engine, resources);
}

}  // namespace engine::data
