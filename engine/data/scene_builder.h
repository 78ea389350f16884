// Builds the objects that one scene or template file describes into a scene that is not live.
//
// Three passes: every object and component is made and its fields are filled in file order
// (parents before children; an object's own keys, then its components, then its children);
// then references are resolved, so that they may name objects and components that come later in
// the file; then persistent calls are checked against their targets. Every problem of the file is
// collected, each naming the file, the object path, the component and the field; a file with any
// problem must not be used (the caller discards the scene).
//
// An object description with a "template" key places a template there (docs/scene-format.md).
// The template is built whole by a builder of its own, in the template's own names: its
// references resolve among its own objects and ids, before the placing file's. The instance's
// objects then join the placing file's paths under the instance's name, and the placement's keys,
// added components, children and overrides are read in the placing file's names, so they may
// point anywhere in that file. A template that places itself, directly or through others, is a
// problem of the placement.
#pragma once

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/persistent_call.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/data/json_value.h"

namespace engine::data {

class SceneBuilder {
 public:
  // `file` names the file in messages ("scenes/kamar.json"). Templates that the file places are
  // read from `resources`; without one a placement is a problem.
  SceneBuilder(Scene& into, std::string file, const Resources* resources = nullptr);

  // A scene document: {"objects": [object, ...]}.
  void buildScene(const Json& document);
  // A template document: one object description. Returns its root, or nullptr when none could be
  // made.
  SceneObject* buildTemplate(const Json& document);
  // The same under `parent` (which belongs to the scene being built).
  SceneObject* buildTemplate(const Json& document, Transform* parent);

  // The file is the template `name`: placing it inside itself is a problem.
  void placing(const std::string& name) { chain_ = {name}; }

  // A problem of the file as a whole (it cannot be read, it is no JSON).
  void fileProblem(const std::string& message);
  const std::vector<std::string>& problems() const { return problems_; }

 private:
  struct Place {
    std::string object;     // path of the object in the file
    std::string component;  // type name, or "" for the object's own keys
  };
  struct Pending {
    Slot slot;
    Reference reference;
    Place place;
    std::string field;
  };
  struct Call {
    PersistentCall* call;
    Place place;
    std::string field;
  };
  class Listener;

  SceneObject* buildObject(const Json& json, Transform* parent, const std::string& parentPath,
                           std::size_t index);
  // An object description with a "template" key.
  SceneObject* placeTemplate(const Json& json, Transform* parent, const std::string& parentPath,
                             std::size_t index);
  void applyOverride(SceneBuilder& inner, const std::string& templateName,
                     const std::string& rootPath, const std::string& instancePath,
                     const Json& entry, std::size_t index);
  void objectKey(SceneObject& object, const Place& place, const std::string& key,
                 const Json& value);
  void rotation(SceneObject& object, const Place& place, const Json& value);
  void buildComponent(SceneObject& object, const std::string& path, const Json& json,
                      std::size_t index);
  void resolveReferences();
  reflect::Value resolve(const Reference& reference, const reflect::Type& expected,
                         std::string& error) const;
  void checkCalls();
  // `key`: the field is a key of the file's format ("id", "enabled"), not a member of the
  // component.
  void report(const Place& place, const std::string& field, const std::string& message,
              bool key = false);

  static constexpr int maxDepth = 256;   // levels of children below a root
  static constexpr int maxNesting = 32;  // templates placed inside templates

  Scene& scene_;
  const Resources* resources_;
  // The templates being placed, outermost first, this file's own template (if it is one) last.
  std::vector<std::string> chain_;
  int depth_ = 0;
  std::string file_;
  std::vector<std::string> problems_;
  std::vector<std::string> failedFields_;  // "object|component|field" of places already reported
  std::unordered_map<std::string, std::vector<SceneObject*>> byPath_;
  std::vector<std::string> paths_;  // in file order, for hints
  struct Identified {
    Component* component;
    std::string object;
  };
  std::map<std::string, Identified> ids_;
  std::vector<Pending> pending_;
  std::vector<Call> calls_;
  // "object|component|field" of every field an override has set, so that a second one is caught.
  std::vector<std::string> overridden_;
};

}  // namespace engine::data
