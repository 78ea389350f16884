/*
 * Brings the files on disk in line with a set of generated files held in memory, or tells where
 * the two differ. Both public functions make the same two passes: they compare each file's bytes
 * with the disk, then list what else lies in the mesh folder. One writes and deletes on the way,
 * the other only reads, so a change to what counts as current has to reach both.
 */
#include "tools/levelmap/outputs.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace levelmap {
namespace {

namespace fs = std::filesystem;

std::optional<std::string> readWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Files of the mesh folder that the output does not make.
std::vector<std::string> leftovers(const Output& output, const std::string& root) {
  std::set<std::string> made;
  for (const auto& [path, content] : output.files) made.insert(path);
  std::vector<std::string> out;
  std::error_code ec;
  const fs::path folder = fs::path(root) / output.meshFolder;
  // A folder that is missing or cannot be opened sets `ec`, so the loop does not run and nothing
  // counts as left over.
  for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    const std::string relative = output.meshFolder + "/" + it->path().filename().string();
    if (!made.count(relative)) out.push_back(relative);
  }
  // Directory order is unspecified; sorting keeps reports the same from run to run.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

bool writeOutput(const Output& output, const std::string& root, std::vector<std::string>& changed,
                 std::string& error) {
  for (const auto& [relative, content] : output.files) {
    const fs::path path = fs::path(root) / relative;
    // A missing file reads as nullopt, which equals no string, so even an empty output gets
    // created.
    if (readWhole(path) == content) continue;
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out << content;
    // Buffered bytes may fail only on their way out; flushing lets the check below see that.
    if (out) out.flush();
    if (!out) {
      error = "cannot write " + path.string();
      return false;
    }
    changed.push_back(relative);
  }
  for (const std::string& relative : leftovers(output, root)) {
    std::error_code ec;
    if (!fs::remove(fs::path(root) / relative, ec)) {
      error = "cannot remove " + (fs::path(root) / relative).string() + ": " + ec.message();
      return false;
    }
    changed.push_back(relative + " (removed)");
  }
  return true;
}

std::vector<std::string> staleFiles(const Output& output, const std::string& root) {
  std::vector<std::string> out;
  for (const auto& [relative, content] : output.files) {
    std::optional<std::string> now = readWhole(fs::path(root) / relative);
    if (!now)
      out.push_back(relative + " is missing");
    else if (*now != content)
      out.push_back(relative + " is not what the map makes");
  }
  for (const std::string& relative : leftovers(output, root))
    out.push_back(relative + " is no longer made by the map");
  return out;
}

}  // namespace levelmap
