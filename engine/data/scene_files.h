// Scenes and templates read from the resource folder: scenes/NAME.json and templates/NAME.json.
// docs/scene-format.md describes the files.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/resources.h"
#include "engine/core/scene_source.h"

namespace engine::data {

enum class FileKind { Scene, Template };

// The file of a scene or template name, relative to the resource folder ("scenes/kamar.json").
std::string fileOf(FileKind kind, const std::string& name);
// Whether a scene or template name stays inside its folder (no "/", "\\", "." or "..").
bool validName(const std::string& name);

// Builds the scene or template `name` from `resources` into `into` (not live). Returns every
// problem of the file, each a line naming the file and the place; empty when it built. `root`
// receives a template's root object. On problems `into` holds a partial build: discard it.
std::vector<std::string> buildFile(const Resources& resources, FileKind kind,
                                   const std::string& name, Scene& into,
                                   SceneObject** root = nullptr);

class SceneFiles : public SceneSource {
 public:
  // Reads from the resource folder of the engine that asks.
  SceneFiles() = default;
  // Reads from a folder of its own.
  explicit SceneFiles(Resources resources) : resources_(std::move(resources)) {}

  // The reason of a failure is every problem of the file, one per line.
  bool buildScene(Engine& engine, const std::string& name, Scene& into,
                  std::string& error) override;
  SceneObject* buildTemplate(Engine& engine, const std::string& name, Scene& into,
                             std::string& error) override;

 private:
  const Resources& resourcesOf(Engine& engine) const;
  std::optional<Resources> resources_;
};

}  // namespace engine::data
