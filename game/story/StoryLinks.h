// How a story component reaches what the scene data links it to, without ever crashing on a hole.
//
// Story components rely on their scene data, and the scene validator names the fields they
// require before a scene runs. Should a reference be missing all the same at run time (never
// set, or its target destroyed), the step that needs it is skipped and one error names the
// object, the component and the field, once per field however often the step is tried:
//
//   object "Kamar/Jam", component "liatjampirun", field "dialg": the reference is missing; ...
//
// A StoryLinks is a member of the component it serves and lives as long as it.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

class dmanagerkeren;
class trigerteks;

class StoryLinks {
 public:
  explicit StoryLinks(const engine::Component& owner) : owner_(owner) {}
  StoryLinks(const StoryLinks&) = delete;
  StoryLinks& operator=(const StoryLinks&) = delete;

  // The target of the reference in `field`, or nullptr after reporting the hole.
  template <class T>
  T* operator()(const engine::Handle<T>& reference, std::string_view field) {
    if (T* target = reference.get()) return target;
    report(field, "the reference is missing; the step that needs it is skipped");
    return nullptr;
  }

  // Shows or hides the scene object in `field`.
  void show(const engine::Handle<engine::SceneObject>& object, std::string_view field,
            bool shown = true);
  void hide(const engine::Handle<engine::SceneObject>& object, std::string_view field) {
    show(object, field, false);
  }

  // Shows `text` on the prompt label in `field` (as its setkata does). A label that shows that
  // text already is left alone, so that a prompt kept up every frame costs no copy.
  void prompt(const engine::Handle<trigerteks>& label, std::string_view field,
              const std::string& text);

  // The scene's one component of type T, found by a search of the running scene and the kept
  // objects (an active one first, else one on an inactive object), or nullptr after a warning,
  // once per type.
  template <class T>
  T* inScene() {
    const engine::Engine& engine = owner_.engine();
    if (T* found = engine.find<T>()) return found;
    if (T* found = engine.find<T>(true)) return found;
    notInScene(engine::reflect::typeOf<T>().name());
    return nullptr;
  }

  // Has `callback` run at the end of every later run of `dialog`, subscribed through the
  // manager's `current` reference, for as long as the owner lives.
  void afterDialog(dmanagerkeren& dialog, std::function<void()> callback);

  // Logs `message` as an error about `field` of the owner, once per field; with no field, about
  // the owner itself, once per message.
  void report(std::string_view field, std::string_view message);

 private:
  void notInScene(const std::string& typeName);
  bool firstTime(std::string key);

  const engine::Component& owner_;
  std::vector<std::string> reported_;
};
