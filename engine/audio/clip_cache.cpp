#include "engine/audio/clip_cache.h"

#include "engine/audio/wav_decoder.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace engine::audio {

std::string ClipCache::pathOf(const std::string& name) {
  if (name.empty() || name.front() == '/' || name.front() == '\\') return {};
  // Reject any ".." part, whichever separator the data uses.
  std::size_t start = 0;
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

ClipPtr ClipCache::get(const std::string& name) {
  if (auto it = clips_.find(name); it != clips_.end()) return it->second;
  std::shared_ptr<AudioClip> clip;
  const std::string path = pathOf(name);
  if (path.empty()) {
    log::error("audio clip \"" + name + "\" is not a clip name inside audio/; it plays as silence");
  } else if (std::string why; !resources_.present(path)) {
    log::error("audio clip \"" + name + "\" not found: no file " + path +
               " in the resource folder; it plays as silence");
  } else if (auto bytes = resources_.readFile(path, &why, maxWavBytes); !bytes) {
    log::error("audio clip \"" + name + "\" (" + path + ") cannot be read: " + why +
               "; it plays as silence");
  } else {
    std::string error;
    clip = decodeWav(*bytes, name, error);
    if (!clip) log::error("audio clip \"" + name + "\" (" + path + ") cannot be read: " + error +
                          "; it plays as silence");
  }
  if (!clip) clip = AudioClip::missingClip(name);
  clips_[name] = clip;
  return clip;
}

void ClipCache::add(std::shared_ptr<AudioClip> clip) {
  if (!clip) return;
  clips_[clip->name()] = std::move(clip);
}

}  // namespace engine::audio
