#include "app/run_inputs.h"

#include <filesystem>

namespace lamplight {
namespace {

namespace fs = std::filesystem;

// The path as the system will resolve it, whether or not it exists yet.
fs::path resolved(const std::string& path) {
  std::error_code ec;
  fs::path p = fs::weakly_canonical(fs::absolute(path, ec), ec);
  return ec ? fs::path(path).lexically_normal() : p;
}

bool sameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  if (fs::exists(a, ec) && fs::exists(b, ec)) {
    const bool same = fs::equivalent(a, b, ec);
    if (!ec) return same;
  }
  return resolved(a) == resolved(b);
}

bool within(const fs::path& file, const fs::path& root) {
  auto f = file.begin();
  for (auto r = root.begin(); r != root.end(); ++r, ++f) {
    if (r->empty()) continue;  // the trailing "" of a path that ends in a separator
    if (f == file.end() || *f != *r) return false;
  }
  return f != file.end();
}

// Whether an existing file lies in the folder, by any of its names: as written, with its folders
// resolved, and with the file's own link resolved too (a resource folder may be made of links).
bool inside(const std::string& path, const std::string& folder) {
  std::error_code ec;
  if (!fs::exists(path, ec) || fs::is_directory(path, ec)) return false;
  const fs::path written = fs::absolute(path, ec).lexically_normal();
  const fs::path names[] = {written, resolved(written.parent_path().string()) / written.filename(),
                            resolved(path)};
  const fs::path roots[] = {fs::absolute(folder, ec).lexically_normal(), resolved(folder)};
  for (const fs::path& name : names)
    for (const fs::path& root : roots)
      if (within(name, root)) return true;
  return false;
}

}  // namespace

void RunInputs::file(std::string what, std::string path) {
  if (!path.empty()) inputs_.push_back({std::move(what), std::move(path), false});
}

void RunInputs::folder(std::string what, std::string path) {
  if (!path.empty()) inputs_.push_back({std::move(what), std::move(path), true});
}

std::string RunInputs::clash(const std::string& output) const {
  for (const Input& in : inputs_) {
    if (in.folder ? inside(output, in.path) : sameFile(output, in.path))
      return in.folder ? "a file of " + in.what + " \"" + in.path + "\""
                       : in.what + " \"" + in.path + "\"";
  }
  return {};
}

}  // namespace lamplight
