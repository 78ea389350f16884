// Builds the objects that one scene or template file describes into a scene that is not live.
//
// Three passes: every object and component is made and its fields are filled in file order
// (parents before children; an object's own keys, then its components, then its children);
// then references are resolved, so that they may name objects and components that come later in
// the file; then persistent calls are checked against their targets. Every problem of the file is
// collected, each naming the file, the object path, the component and the field; a file with any
// problem must not be used (the caller discards the scene).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/persistent_call.h"
#include "engine/core/scene.h"
#include "engine/data/json_value.h"

namespace engine::data {

class SceneBuilder {
 public:
  // `file` names the file in messages ("scenes/kamar.json").
  SceneBuilder(Scene& into, std::string file);

  // A scene document: {"objects": [object, ...]}.
  void buildScene(const Json& document);
  // A template document: one object description. Returns its root, or nullptr when none could be
  // made.
  SceneObject* buildTemplate(const Json& document);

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

  static constexpr int maxDepth = 256;  // levels of children below a root

  Scene& scene_;
  int depth_ = 0;
  std::string file_;
  std::vector<std::string> problems_;
  std::vector<std::string> failedFields_;  // "object|component|field" of places already reported
  std::map<std::string, std::vector<SceneObject*>> byPath_;
  std::vector<std::string> paths_;  // in file order, for hints
  struct Identified {
    Component* component;
    std::string object;
  };
  std::map<std::string, Identified> ids_;
  std::vector<Pending> pending_;
  std::vector<Call> calls_;
};

}  // namespace engine::data
