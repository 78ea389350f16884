#include "engine/core/resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {

namespace fs = std::filesystem;

std::string Resources::path(const std::string& relative) const {
  return (fs::path(root_) / relative).string();
}

bool Resources::exists(const std::string& relative) const {
  std::error_code ec;
  return fs::is_regular_file(path(relative), ec);
}

std::optional<std::string> Resources::readFile(const std::string& relative) const {
  std::ifstream in(path(relative), std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream content;
  content << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return content.str();
}

std::optional<std::string> Resources::readText(const std::string& name) const {
  for (const char* extension : {"", ".txt", ".csv", ".json"}) {
    const std::string candidate = name + extension;
    if (exists(candidate)) return readFile(candidate);
  }
  return std::nullopt;
}

std::vector<std::string> Resources::list(const std::string& folder, const std::string& extension) const {
  std::vector<std::string> names;
  std::error_code ec;
  for (auto it = fs::directory_iterator(path(folder), ec); !ec && it != fs::directory_iterator();
       it.increment(ec)) {
    if (it->is_regular_file() && it->path().extension() == extension)
      names.push_back(it->path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace engine
