// The resource folder: scenes/, templates/, text resources, audio/, textures/, fonts/; and the
// one way the engine reads a whole file of outside input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The most bytes that one file of outside input may hold unless its reader sets a limit of its
// own: far above any scene, template, script or definition a person writes, low enough that a
// runaway file (or a device that never ends) is refused before it fills the memory.
inline constexpr std::size_t defaultReadLimit = std::size_t{16} << 20;

// A size for messages: "16 MiB", "20.5 MiB", "512 KiB", "300 bytes".
std::string byteSize(std::uintmax_t bytes);

// Why a whole file could not be read.
enum class ReadFailure {
  None,
  Missing,     // nothing is there (a symbolic link that leads nowhere counts as missing)
  TooBig,      // more bytes than the limit
  Unreadable,  // a folder, a loop of links, no permission, a failed read, not a regular file
};

struct ReadOptions {
  std::size_t limit = defaultReadLimit;
  // Only a regular file is read: a pipe or a device is refused (Unreadable) without waiting for
  // a writer, as a file that the program itself writes back must be.
  bool regularOnly = false;
};

// Reads the whole file at `path`, at most `limit` bytes of it. nullopt when it cannot be had,
// with the reason in `error` in words that complete "FILE: ..." ("there is no such file", "it is
// a folder, not a file", "it is a symbolic link to something that does not exist", "it is a
// loop of symbolic links", "it holds more than 16 MiB, the most such a file may hold", or the
// system's reason) and its kind in `failure` when given. Never throws for anything the file
// system does.
std::optional<std::string> readWholeFile(const std::string& path, std::string& error,
                                         ReadOptions options = {}, ReadFailure* failure = nullptr);

// Writes `bytes` to the file at `path`, replacing it, and makes the folders it needs. False with
// the reason in `error` ("cannot make the folder \"out\": ...", "cannot write \"out/a.png\": No
// space left on device") when any step fails, the last one (closing the file) included. Never
// throws for anything the file system does.
bool writeWholeFile(const std::string& path, std::string_view bytes, std::string& error);

class Resources {
 public:
  explicit Resources(std::string root = {}) : root_(std::move(root)) {}
  const std::string& root() const { return root_; }
  void root(std::string r) { root_ = std::move(r); }

  // The full path of a file in the folder ("scenes/menu.json").
  std::string path(const std::string& relative) const;
  // Whether a regular file is there (following symbolic links).
  bool exists(const std::string& relative) const;
  // Whether anything at all is there: a file, a folder, a symbolic link even if it leads nowhere.
  bool present(const std::string& relative) const;
  // The whole content of a file, or nullopt when it cannot be read (the reason, as
  // readWholeFile words it, in `error` when given).
  std::optional<std::string> readFile(const std::string& relative, std::string* error = nullptr,
                                      std::size_t limit = defaultReadLimit) const;
  // A text resource by name: "NAME", "NAME.txt", "NAME.csv" or "NAME.json" in the folder root,
  // first found; nullopt when none exists or it cannot be read (the reason in `error`).
  std::optional<std::string> readText(const std::string& name, std::string* error = nullptr) const;
  // The names (without the extension) of the entries of `folder` with that extension, sorted:
  // every entry, whatever it is, so that a folder or a broken link named like a scene is found
  // and reported by whoever reads it. A folder that cannot be listed gives no names.
  std::vector<std::string> list(const std::string& folder,
                                const std::string& extension = ".json") const;

 private:
  std::string root_;
};

}  // namespace engine
