#include "tools/route/resource_layers.h"

#include <algorithm>
#include <map>
#include <string>
#include <system_error>

namespace lamplight {
namespace {

namespace fs = std::filesystem;

// Where the game keeps the navigation meshes it builds (engine::nav::NavService::cacheFile).
const char* const cacheFolder = "navmesh";

// A link to a folder that must take entries of its own becomes a folder of links to the
// entries it showed.
void open(const fs::path& place) {
  const fs::path target = fs::canonical(place);
  fs::remove(place);
  fs::create_directory(place);
  for (const auto& e : fs::directory_iterator(target))
    fs::create_symlink(e.path(), place / e.path().filename());
}

// Makes every folder of `inside` (relative to `root`) a real folder of the made one.
void prepare(const fs::path& root, const fs::path& inside) {
  fs::path place = root;
  for (const fs::path& part : inside) {
    place /= part;
    const fs::file_status at = fs::symlink_status(place);
    if (fs::is_symlink(at) && fs::is_directory(place)) {
      open(place);
    } else if (!fs::is_directory(at)) {
      if (fs::exists(at)) fs::remove(place);
      fs::create_directory(place);
    }
  }
}

void lay(const fs::path& from, const fs::path& to) {
  const fs::file_status at = fs::symlink_status(to);
  if (!fs::is_directory(from)) {
    if (fs::exists(at)) fs::remove_all(to);
    fs::create_symlink(fs::absolute(from), to);
    return;
  }
  if (!fs::exists(at)) {
    fs::create_symlink(fs::absolute(from), to);
    return;
  }
  if (fs::is_symlink(at) && fs::is_directory(to)) {
    open(to);
  } else if (!fs::is_directory(at)) {
    fs::remove(to);  // a file gives way to a folder
    fs::create_directory(to);
  }
  for (const auto& e : fs::directory_iterator(from)) lay(e.path(), to / e.path().filename());
}

// Notes `index` for every entry of `folder` with that extension whose file lies in `from`.
void noteOrigins(const fs::path& folder, const std::string& extension, const fs::path& from,
                 std::size_t index, std::map<std::string, std::size_t>& origin) {
  if (!fs::is_directory(folder)) return;
  const fs::path root = fs::canonical(from);
  for (const auto& e : fs::directory_iterator(folder)) {
    if (e.path().extension() != extension || !fs::exists(e.path())) continue;
    const fs::path target = fs::canonical(e.path());
    const auto [end, _] = std::mismatch(root.begin(), root.end(), target.begin(), target.end());
    if (end == root.end()) origin[e.path().stem().string()] = index;
  }
}

}  // namespace

bool layResources(const fs::path& into, const std::vector<ResourceLayer>& layers,
                  std::string& error) {
  try {
    fs::create_directories(into);
    // Which layer each scene and each cache came from, by name.
    std::map<std::string, std::size_t> sceneLayer, cacheLayer;
    for (std::size_t i = 0; i < layers.size(); ++i) {
      const ResourceLayer& layer = layers[i];
      if (!fs::exists(layer.from)) {
        error = "\"" + layer.from.string() + "\" does not exist";
        return false;
      }
      if (layer.at.empty()) {
        if (!fs::is_directory(layer.from)) {
          error = "\"" + layer.from.string() + "\" is no folder";
          return false;
        }
        for (const auto& e : fs::directory_iterator(layer.from))
          lay(e.path(), into / e.path().filename());
      } else {
        prepare(into, layer.at.parent_path());
        lay(layer.from, into / layer.at);
      }
      noteOrigins(into / "scenes", ".json", layer.from, i, sceneLayer);
      noteOrigins(into / cacheFolder, ".navmesh", layer.from, i, cacheLayer);
    }
    // The game writes its navigation caches: with a folder of its own (of links), a scene that
    // builds its mesh replaces a link, and never the cache file of the folder laid. A cache
    // belongs to its scene: where a later layer's scene of that name replaced the scene, the
    // cache goes, and the scene builds a mesh of its own.
    const fs::path caches = into / cacheFolder;
    if (fs::is_symlink(fs::symlink_status(caches)) && fs::is_directory(caches)) open(caches);
    for (const auto& [name, layer] : cacheLayer) {
      auto scene = sceneLayer.find(name);
      if (scene != sceneLayer.end() && scene->second > layer)
        fs::remove(caches / (name + ".navmesh"));
    }
    return true;
  } catch (const fs::filesystem_error& e) {
    error = e.what();
    return false;
  }
}

}  // namespace lamplight
