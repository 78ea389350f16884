/*
 * Turns clip names into files under audio/, decodes them and keeps the results by name. get() is
 * the caching path: it calls load(), which gets the path from pathOf(), and stores a silent clip
 * when loading fails. The registered resource check uses load() directly, so validating scene data
 * reports the same errors without filling a cache.
 */
#include "engine/audio/clip_cache.h"

#include "engine/audio/wav_decoder.h"
#include "engine/core/log.h"
#include "engine/core/resource_checks.h"
#include "engine/core/resources.h"

namespace engine::audio {

// "ui/click" gives "audio/ui/click.wav" and "beep.ogg" gives "audio/beep.ogg". In "ui.v2/click"
// the dot belongs to the folder, so ".wav" is still added.
std::string ClipCache::pathOf(const std::string& name) {
  if (name.empty() || name.front() == '/' || name.front() == '\\') return {};
  // Reject any ".." part, whichever separator the data uses.
  std::size_t start = 0;
  // The test is <= so that a name ending in a separator is rejected: for "ui/" the last pass has
  // start and end both at 3, an empty part.
  while (start <= name.size()) {
    std::size_t end = name.find_first_of("/\\", start);
    if (end == std::string::npos) end = name.size();
    if (name.compare(start, end - start, "..") == 0 || end == start) return {};
    start = end + 1;
  }
  const std::size_t slash = name.find_last_of("/\\");
  const std::size_t dot = name.find_last_of('.');
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return "audio/" + name + (hasExtension ? "" : ".wav");
}

// Each condition carries out the next step, so the first one to fail sets the error and the later
// ones do not run.
std::shared_ptr<AudioClip> ClipCache::load(const Resources& resources, const std::string& name,
                                           std::string& error) {
  const std::string path = pathOf(name);
  std::shared_ptr<AudioClip> clip;
  std::string why;
  if (path.empty()) {
    error = "audio clip \"" + name + "\" is not a clip name inside audio/; it plays as silence";
  } else if (!resources.present(path)) {
    error = "audio clip \"" + name + "\" not found: no file " + path +
            " in the resource folder; it plays as silence";
  } else if (auto bytes = resources.readFile(path, &why, maxWavBytes); !bytes) {
    error = "audio clip \"" + name + "\" (" + path + ") cannot be read: " + why +
            "; it plays as silence";
  } else if (!(clip = decodeWav(*bytes, name, why))) {
    error = "audio clip \"" + name + "\" (" + path + ") cannot be read: " + why +
            "; it plays as silence";
  }
  return clip;
}

ClipPtr ClipCache::get(const std::string& name) {
  if (auto it = clips_.find(name); it != clips_.end()) return it->second;
  std::string error;
  std::shared_ptr<AudioClip> clip = load(resources_, name, error);
  if (!clip) {
    log::error(error);
    clip = AudioClip::missingClip(name);
  }
  // Failures are stored too, which keeps the error to one log entry per name.
  clips_[name] = clip;
  return clip;
}

void ClipCache::add(std::shared_ptr<AudioClip> clip) {
  if (!clip) return;
  // Holders of a replaced clip keep it through their own pointers; later get() calls return the
  // new one.
  clips_[clip->name()] = std::move(clip);
}

namespace {
// Fields of clips name them in scene data; the validator asks what a run would find.
const bool registered = [] {
  addResourceType("AudioClip", "audio clip");
  // An empty name passes, as it means no clip.
  addResourceCheck("audio clip", [](const ResourceContext& c, const std::string& name) {
    std::string error;
    return name.empty() || ClipCache::load(c.resources, name, error) ? std::string() : error;
  });
  return true;
}();
}  // namespace

}  // namespace engine::audio
