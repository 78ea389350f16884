#include "engine/data/validate.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/resource_checks.h"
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

// Names every resource (a texture, a mesh, a font, a sound clip) that the built file names and a
// run could not have, in the words the run would log. Fields are walked through records (a
// renderer's material) and lists, never through references to other objects.
class ResourceWalk {
 public:
  ResourceWalk(const Resources& resources, const Scene& scene, std::vector<std::string>& problems)
      : context_{resources, scene}, problems_(problems) {}

  void component(const std::string& place, const reflect::Value& self) { fields(place, self, 0); }

 private:
  void fields(const std::string& place, const reflect::Value& object, int depth) {
    if (depth > 4 || object.missing() || !object.type()) return;
    for (const reflect::Member* m : object.type()->instanceMembers()) {
      if (!m->isField() || !m->canRead() || !m->valueType()) continue;
      reflect::Value value;
      try {
        value = m->read(object);
      } catch (const std::exception&) {
        continue;
      }
      const auto* mark = m->mark<reflect::ResourceName>();
      value_(place, m->name(), *m->valueType(), value, mark ? mark->kind() : std::string(), depth);
    }
  }

  void value_(const std::string& place, const std::string& field, const reflect::Type& type,
              const reflect::Value& value, std::string kind, int depth) {
    if (kind.empty()) kind = resourceKindOfType(type.name());
    if (!kind.empty()) return check(place, field, kind, value);
    if (type.isCollection()) {
      const reflect::CollectionOps* ops = type.collection();
      const reflect::Type* element =
          type.elementType() ? type.elementType() : type.firstTypeArgument();
      if (!ops || !ops->size || !ops->get || !element || !value.address()) return;
      const std::size_t n = ops->size(value.address());
      for (std::size_t i = 0; i < n && i < 4096; ++i)
        value_(place, field + "[" + std::to_string(i) + "]", *element,
               ops->get(value.address(), i), "", depth + 1);
      return;
    }
    if (type.kind() == reflect::TypeKind::Class && !isReferenceType(type))
      fields(place + ", field " + wording::quote(field) + " of", value, depth + 1);
  }

  void check(const std::string& place, const std::string& field, const std::string& kind,
             const reflect::Value& value) {
    const ResourceCheck* check = resourceCheck(kind);
    if (!check) return;
    std::string name;
    if (const std::string* text = value.text()) {
      name = *text;
    } else if (!value.missing() && value.type()) {
      // A resource object (a clip) names itself.
      try {
        const reflect::Value n = value.type()->instanceMember("name").read(value);
        if (const std::string* text = n.text()) name = *text;
      } catch (const std::exception&) {
        return;
      }
    }
    if (name.empty()) return;
    const std::string problem = (*check)(context_, name);
    if (!problem.empty())
      problems_.push_back(log::oneLine(place + ", field " + wording::quote(field) + ": " + problem));
  }

  ResourceContext context_;
  std::vector<std::string>& problems_;
};

void checkResources(const Scene& built, const std::string& file, const Resources& resources,
                    std::vector<std::string>& problems) {
  ResourceWalk walk(resources, built, problems);
  for (const auto& object : built.objects())
    for (const auto& component : object->components())
      walk.component(file + ": object " + wording::quote(object->path()) + ", component " +
                         wording::quote(component->type().name()),
                     reflect::Value::ref(component.get()));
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
      const std::string file = fileOf(kind, name);
      const std::size_t firstOfFile = problems.size();
      // What the build logs (a sound clip that cannot be had, say) is a problem of the file too:
      // the lines are held here and told as the file's.
      log::Capture held(log::Capture::Mode::Hold);
      try {
        const std::vector<std::string> built = buildFile(resources, kind, name, throwaway);
        problems.insert(problems.end(), built.begin(), built.end());
        checkResources(throwaway, file, resources, problems);
        // A template's holes may be filled where a scene places it; a scene is checked whole.
        if (kind == FileKind::Scene) checkRequired(throwaway, file, firstOfFile, problems);
      } catch (const std::exception& e) {
        // A component's own constructor may throw; the file is still reported, and the check goes
        // on.
        problems.push_back(file + ": building failed: " + e.what());
      }
      for (const log::Entry& entry : held.entries()) {
        if (entry.level != log::Level::Error) {
          log::write(entry.level, entry.message);
          continue;
        }
        // Unless a problem of the file says it already (a field's resource, named by the walk).
        const bool told = std::any_of(
            problems.begin() + static_cast<std::ptrdiff_t>(firstOfFile), problems.end(),
            [&](const std::string& p) { return p.find(entry.message) != std::string::npos; });
        if (!told) problems.push_back(log::oneLine(file + ": " + entry.message));
      }
    }
  }
  // Input action definitions: each must build an asset.
  for (const std::string& name : resources.list("input")) {
    const std::string file = "input/" + name + ".json";
    std::string why;
    const auto text = resources.readFile(file, &why);
    if (!text) {
      problems.push_back(file + ": the file cannot be read: " + why);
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
