// The clips of one engine, loaded once by name from the resource folder's audio/.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/audio/audio_clip.h"

namespace engine {
class Resources;
}

namespace engine::audio {

class ClipCache {
 public:
  explicit ClipCache(const Resources& resources) : resources_(resources) {}

  // The clip called `name`: the file audio/NAME.wav, or audio/NAME when the name has an
  // extension; names may hold sub-folders ("ui/click"). Loaded on first use and shared after.
  // A clip that is absent or unreadable is logged as an error once and comes back as a missing
  // clip (silence) on this and every later call; a name that leaves audio/ counts as absent.
  ClipPtr get(const std::string& name);
  // Puts a clip made in code under its name, replacing what was there.
  void add(std::shared_ptr<AudioClip> clip);
  std::size_t size() const { return clips_.size(); }

  // The file a name refers to, relative to the resource folder, or "" for a name that is empty
  // or would leave the audio folder.
  static std::string pathOf(const std::string& name);
  // Reads and decodes the clip `name` without keeping it; nullptr with the error that get() logs.
  static std::shared_ptr<AudioClip> load(const Resources& resources, const std::string& name,
                                         std::string& error);

 private:
  const Resources& resources_;
  std::unordered_map<std::string, std::shared_ptr<AudioClip>> clips_;
};

}  // namespace engine::audio
