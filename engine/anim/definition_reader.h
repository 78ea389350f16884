// Reading the animation service's JSON definitions with the place of every problem.
//
// Each loader walks its document with a Reader; the first problem ends the load with a
// DefinitionError whose text is "FILE: PLACE: what is wrong", PLACE being a path such as
// layers[0].transitions[2].conditions[1].mode. Nothing half-read is ever handed out.
#pragma once

//
// The JSON library stays behind this header: only the definitions' own readers (clip.cpp,
// state_machine.cpp, timeline_definition.cpp) and the library that calls them include it, so
// the headers that components include know nothing of it.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/reflect/value.h"

namespace engine::anim {

struct Clip;
struct StateMachineDefinition;
struct TimelineDefinition;

class DefinitionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Reader {
 public:
  using Json = nlohmann::json;

  explicit Reader(std::string file) : file_(std::move(file)) {}
  const std::string& file() const { return file_; }

  // Parses the text; a syntax error names its line and column.
  Json parse(const std::string& text) const;

  [[noreturn]] void fail(const std::string& place, const std::string& what) const;

  // Members of an object. `place` names the object; the member's own place is derived.
  const Json& object(const Json& j, const std::string& place) const;
  const Json& array(const Json& j, const std::string& place) const;
  const Json* member(const Json& object, const char* key) const;  // nullptr when absent
  const Json& required(const Json& object, const char* key, const std::string& place) const;
  std::string text(const Json& object, const char* key, const std::string& place,
                   std::optional<std::string> fallback = std::nullopt) const;
  double number(const Json& object, const char* key, const std::string& place,
                std::optional<double> fallback = std::nullopt) const;
  bool flag(const Json& object, const char* key, const std::string& place, bool fallback) const;
  // Rejects members not in `known`, suggesting the nearest known name.
  void onlyKnown(const Json& object, const std::string& place,
                 const std::vector<std::string>& known) const;

  static std::string at(const std::string& place, const char* key) {
    return place.empty() ? std::string(key) : place + "." + key;
  }
  static std::string at(const std::string& place, std::size_t index) {
    return place + "[" + std::to_string(index) + "]";
  }
  // " (did you mean "x"?)" or "".
  static std::string suggestion(const std::string& name, const std::vector<std::string>& known);

 private:
  std::string file_;
};

// The readers of the definitions, one per kind of document.

// Reads the argument of an event or marker: missing (null), a text, a number or a bool.
reflect::Value readArgument(const Reader& reader, const Reader::Json& j, const std::string& place);

// Reads a clip object (from a clip file or inline in another definition) at `place`.
std::shared_ptr<const Clip> readClip(const Reader& reader, const Reader::Json& j,
                                     const std::string& place, const std::string& name);

// Loads a clip file by name for a state or track that names one; returns nullptr with `error` set.
using ClipSource =
    std::function<std::shared_ptr<const Clip>(const std::string& name, std::string& error)>;

std::shared_ptr<const StateMachineDefinition> readStateMachine(const Reader& reader,
                                                               const Reader::Json& j,
                                                               const std::string& name,
                                                               const ClipSource& clips);

std::shared_ptr<const TimelineDefinition> readTimeline(const Reader& reader, const Reader::Json& j,
                                                       const std::string& name, const ClipSource& clips);

}  // namespace engine::anim
