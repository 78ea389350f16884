// What the engine needs of the scene-file reader: building a scene or a template by name into a
// scene that is not yet live. The data layer implements it; tests may give their own.
#pragma once

#include <string>

namespace engine {

class Engine;
class Scene;
class SceneObject;
class Transform;

class SceneSource {
 public:
  virtual ~SceneSource() = default;
  // Fills `into` (not live) with the scene `name`. On failure returns false with the reason in
  // `error`; `into` is then discarded by the caller.
  virtual bool buildScene(Engine& engine, const std::string& name, Scene& into, std::string& error) = 0;
  // Builds the template `name` into `into` (not live) as a new root; the engine then moves it
  // under the parent it was asked for (Engine::instantiate). Returns the root, or nullptr with
  // the reason in `error`.
  virtual SceneObject* buildTemplate(Engine& engine, const std::string& name, Scene& into,
                                     std::string& error) = 0;
};

}  // namespace engine
