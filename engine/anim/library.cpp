/*
 * Finds, reads and caches definitions by name, with one map for each kind. A lookup first tries
 * its map; on a miss it checks the name, reads the file, parses it, compares its "kind" and builds
 * the definition. Failures on the way end up as text in the entry, and the entry is stored either
 * way, so a later lookup gives the same result without touching the file. State machines and
 * timelines get a callback into clip, so the clips they name go through the same clip cache.
 */
#include "engine/anim/library.h"

#include "engine/anim/definition_reader.h"
#include "engine/core/engine.h"
#include "engine/core/resources.h"

namespace engine::anim {

namespace {

// A name is a relative path inside the resource folder: no absolute paths, no "..", no
// backslashes (which mean nothing on some systems and a separator on others).
bool safeName(const std::string& name) {
  // The test for an empty name has to come first, since front() on an empty string is undefined.
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos ||
      name.find('\0') != std::string::npos)
    return false;
  std::size_t start = 0;
  // The bound includes the size itself so that an empty last part is still seen. For "doors/" the
  // first part ends at 5, start becomes 6, which equals the size, and the empty part there is
  // refused. For "doors/front" start ends at 12, past the size of 11, and the loop stops.
  while (start <= name.size()) {
    std::size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    const std::string part = name.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

// A file without "kind" counts as the kind that was asked for. A root that is not an object also
// gets the fallback, which leaves the complaint about its type to the definition's own reader.
std::string kindOf(const Reader& r, const Reader::Json& j, const std::string& fallback) {
  if (!j.is_object()) return fallback;
  return r.text(j, "kind", "", fallback);
}

}  // namespace

// Reports through the return value and `error` rather than by throwing, as no Reader exists yet at
// this point. `text` is changed only on success.
bool Library::readDocument(const std::string& file, const std::string& kind, std::string& text,
                           std::string& error) const {
  auto content = resources_.readFile(file);
  if (!content) {
    error = file + ": no such " + kind + " file in the resource folder";
    return false;
  }
  text = std::move(*content);
  return true;
}

std::shared_ptr<const Clip> Library::clip(const std::string& name, std::string& error) {
  if (auto it = clips_.find(name); it != clips_.end()) {
    // Also clears the caller's `error` when the cached entry is a good one, because its text is
    // then empty.
    error = it->second.error;
    return it->second.value;
  }
  Entry<Clip> entry;
  const std::string file = "animation/" + name + ".json";
  std::string text;
  if (!safeName(name)) {
    entry.error = "\"" + name + "\" is not a clip name (a relative path inside animation/)";
  } else if (readDocument(file, "clip", text, entry.error)) {
    try {
      Reader r(file);
      const auto j = r.parse(text);
      const std::string kind = kindOf(r, j, "clip");
      if (kind != "clip") r.fail("kind", "expected a clip, but the file holds a \"" + kind + "\"");
      entry.value = readClip(r, j, "", name);
    } catch (const DefinitionError& e) {
      entry.error = e.what();
    }
  }
  // The error must be copied out before the entry is moved into the map on the next line.
  error = entry.error;
  return clips_.emplace(name, std::move(entry)).first->second.value;
}

std::shared_ptr<const StateMachineDefinition> Library::stateMachine(const std::string& name,
                                                                    std::string& error) {
  if (auto it = machines_.find(name); it != machines_.end()) {
    error = it->second.error;
    return it->second.value;
  }
  Entry<StateMachineDefinition> entry;
  const std::string file = "animation/" + name + ".json";
  std::string text;
  if (!safeName(name)) {
    entry.error =
        "\"" + name + "\" is not a state-machine name (a relative path inside animation/)";
  } else if (readDocument(file, "state-machine", text, entry.error)) {
    try {
      Reader r(file);
      const auto j = r.parse(text);
      const std::string kind = kindOf(r, j, "stateMachine");
      if (kind != "stateMachine")
        r.fail("kind", "expected a stateMachine, but the file holds a \"" + kind + "\"");
      // The callback fills clips_ while this machine is still being built; machines_ is not
      // touched until the end. Two machines that name the same clip file share one Clip object.
      entry.value = readStateMachine(
          r, j, name, [this](const std::string& n, std::string& e) { return clip(n, e); });
    } catch (const DefinitionError& e) {
      entry.error = e.what();
    }
  }
  error = entry.error;
  return machines_.emplace(name, std::move(entry)).first->second.value;
}

std::shared_ptr<const TimelineDefinition> Library::timeline(const std::string& name,
                                                            std::string& error) {
  if (auto it = timelines_.find(name); it != timelines_.end()) {
    error = it->second.error;
    return it->second.value;
  }
  Entry<TimelineDefinition> entry;
  // Timelines have a folder of their own, but a clip requested through the callback below is still
  // looked up under animation/.
  const std::string file = "timelines/" + name + ".json";
  std::string text;
  if (!safeName(name)) {
    entry.error = "\"" + name + "\" is not a timeline name (a relative path inside timelines/)";
  } else if (readDocument(file, "timeline", text, entry.error)) {
    try {
      Reader r(file);
      const auto j = r.parse(text);
      const std::string kind = kindOf(r, j, "timeline");
      if (kind != "timeline")
        r.fail("kind", "expected a timeline, but the file holds a \"" + kind + "\"");
      entry.value = readTimeline(
          r, j, name, [this](const std::string& n, std::string& e) { return clip(n, e); });
    } catch (const DefinitionError& e) {
      entry.error = e.what();
    }
  }
  error = entry.error;
  return timelines_.emplace(name, std::move(entry)).first->second.value;
}

}  // namespace engine::anim
