#include "tools/route/resource_layers.h"

#include <string>
#include <system_error>
#include <vector>

namespace lamplight {
namespace {

namespace fs = std::filesystem;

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
    // A real folder of links, never a link to the folder: what a run writes into it (a
    // navigation cache built anew) replaces a link here and never reaches the source.
    fs::create_directory(to);
  } else if (fs::is_symlink(at) && fs::is_directory(to)) {
    open(to);
  } else if (!fs::is_directory(at)) {
    fs::remove(to);  // a file gives way to a folder
    fs::create_directory(to);
  }
  for (const auto& e : fs::directory_iterator(from)) lay(e.path(), to / e.path().filename());
}

// The scenes a layer lays, by name: its scenes/NAME.json.
std::vector<std::string> scenesOf(const ResourceLayer& layer) {
  std::vector<std::string> names;
  const fs::path scenes = layer.at.empty() ? layer.from / "scenes" : layer.from;
  const fs::path at = layer.at.empty() ? fs::path("scenes") : layer.at;
  if (at == "scenes" && fs::is_directory(scenes)) {
    for (const auto& e : fs::directory_iterator(scenes))
      if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
  } else if (at.parent_path() == "scenes" && at.extension() == ".json") {
    names.push_back(at.stem().string());
  }
  return names;
}

// A scene laid over another is another scene: the navigation cache of the one it replaces is
// dropped (unless the layer brings one of its own), so that its mesh is built for it.
void dropReplacedCaches(const fs::path& into, const ResourceLayer& layer) {
  for (const std::string& name : scenesOf(layer)) {
    const fs::path cache = into / "navmesh" / (name + ".navmesh");
    if (layer.at.empty() && fs::exists(layer.from / "navmesh" / (name + ".navmesh"))) continue;
    if (fs::is_symlink(fs::symlink_status(cache))) fs::remove(cache);
  }
}

}  // namespace

bool layResources(const fs::path& into, const std::vector<ResourceLayer>& layers,
                  std::string& error) {
  try {
    fs::create_directories(into);
    for (const ResourceLayer& layer : layers) {
      if (!fs::exists(layer.from)) {
        error = "\"" + layer.from.string() + "\" does not exist";
        return false;
      }
      if (layer.at.empty()) {
        if (!fs::is_directory(layer.from)) {
          error = "\"" + layer.from.string() + "\" is no folder";
          return false;
        }
        if (&layer != &layers.front()) dropReplacedCaches(into, layer);
        for (const auto& e : fs::directory_iterator(layer.from))
          lay(e.path(), into / e.path().filename());
      } else {
        dropReplacedCaches(into, layer);
        prepare(into, layer.at.parent_path());
        lay(layer.from, into / layer.at);
      }
    }
    return true;
  } catch (const fs::filesystem_error& e) {
    error = e.what();
    return false;
  }
}

}  // namespace lamplight
