#include "tools/route/resource_layers.h"

#include <system_error>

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
        for (const auto& e : fs::directory_iterator(layer.from))
          lay(e.path(), into / e.path().filename());
      } else {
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
