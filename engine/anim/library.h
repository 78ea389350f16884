// The per-engine store of animation definitions read from the resource folder: an engine
// service made by anim::attach (engine.service<anim::Library>() finds it).
//
// Names map to files: a state machine or clip "NAME" is animation/NAME.json (the file says which
// it is with "kind": "stateMachine" or "clip"), a cut-scene "NAME" is timelines/NAME.json. Each
// file is read once per engine; a file that failed to read keeps its error, so a broken
// definition is reported once and not re-read every frame. Names may hold sub-folders
// ("doors/front") but may not leave the resource folder.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/anim/state_machine.h"
#include "engine/anim/timeline_definition.h"

namespace engine {
class Resources;
}  // namespace engine

namespace engine::anim {

class Library {
 public:
  explicit Library(const Resources& resources) : resources_(resources) {}
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  // Each returns nullptr and sets `error` ("FILE: PLACE: what") when the definition cannot be had.
  std::shared_ptr<const StateMachineDefinition> stateMachine(const std::string& name,
                                                             std::string& error);
  std::shared_ptr<const Clip> clip(const std::string& name, std::string& error);
  std::shared_ptr<const TimelineDefinition> timeline(const std::string& name, std::string& error);

 private:
  template <class T>
  struct Entry {
    std::shared_ptr<const T> value;
    std::string error;
  };
  bool readDocument(const std::string& file, const std::string& kind, std::string& text,
                    std::string& error) const;

  const Resources& resources_;
  std::map<std::string, Entry<StateMachineDefinition>> machines_;
  std::map<std::string, Entry<Clip>> clips_;
  std::map<std::string, Entry<TimelineDefinition>> timelines_;
};

}  // namespace engine::anim
