// The resource folder: scenes/, templates/, text resources, audio/, textures/, fonts/.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

class Resources {
 public:
  explicit Resources(std::string root = {}) : root_(std::move(root)) {}
  const std::string& root() const { return root_; }
  void root(std::string r) { root_ = std::move(r); }

  // The full path of a file in the folder ("scenes/menu.json").
  std::string path(const std::string& relative) const;
  bool exists(const std::string& relative) const;
  // The whole content of a file, or nullopt when it cannot be read.
  std::optional<std::string> readFile(const std::string& relative) const;
  // A text resource by name: "NAME", "NAME.txt", "NAME.csv" or "NAME.json" in the folder root,
  // first found; nullopt when none exists.
  std::optional<std::string> readText(const std::string& name) const;
  // The names (without ".json") of the scenes in scenes/ or the templates in templates/, sorted.
  std::vector<std::string> list(const std::string& folder, const std::string& extension = ".json") const;

 private:
  std::string root_;
};

}  // namespace engine
