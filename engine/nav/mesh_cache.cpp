/*
 * Stores the mesh data of a navigation build in a file and reads it back only if it is intact and
 * was built from the same input. writeCache puts a fixed header before the data; readCache tests
 * the header, then the length, then the checksum, and compares the input hash last. A file
 * reported as stale has therefore passed every damage test. `reason` is set only for Damaged.
 */
#include "engine/nav/mesh_cache.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace engine::nav {
namespace {

namespace fs = std::filesystem;

constexpr char kMagic[8] = {'L', 'L', 'N', 'A', 'V', 'M', 'S', 'H'};
constexpr std::uint32_t kVersion = 1;
// Far above any mesh a scene of this game makes; a larger size field means damage.
constexpr std::uint64_t kMaxData = 256ull * 1024 * 1024;

struct Header {
  char magic[8];
  std::uint32_t version;
  std::uint32_t zero;
  std::uint64_t inputHash;
  std::uint64_t size;
  std::uint64_t checksum;
};
// The struct is written and read as raw bytes, so it must have no padding: 8 + 4 + 4 + 8 + 8 + 8 =
// 40.
static_assert(sizeof(Header) == 40);

}  // namespace

std::uint64_t checksum(const unsigned char* data, std::size_t size) {
  std::uint64_t h = 14695981039346656037ull;
  for (std::size_t i = 0; i < size; ++i) {
    h ^= data[i];
    h *= 1099511628211ull;
  }
  return h;
}

CacheRead readCache(const std::string& path, std::uint64_t inputHash,
                    std::vector<unsigned char>& data, std::string& reason) {
  std::error_code ec;
  // With an error code the test does not throw; a lookup that fails also returns false and counts
  // as Missing.
  if (!fs::exists(path, ec)) return CacheRead::Missing;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    reason = "it cannot be opened";
    return CacheRead::Damaged;
  }
  Header h{};
  if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) {
    reason = "it is shorter than its header";
    return CacheRead::Damaged;
  }
  if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0) {
    reason = "it is not a navigation mesh cache";
    return CacheRead::Damaged;
  }
  if (h.version != kVersion) {
    reason =
        "it has format version " + std::to_string(h.version) + ", not " + std::to_string(kVersion);
    return CacheRead::Damaged;
  }
  // Must come before the allocation below, which takes its size from the file.
  if (h.size == 0 || h.size > kMaxData) {
    reason = "its data size " + std::to_string(h.size) + " is impossible";
    return CacheRead::Damaged;
  }
  data.assign(h.size, 0);
  if (!in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(h.size))) {
    reason = "it is truncated";
    data.clear();
    return CacheRead::Damaged;
  }
  // Peeking past the last byte gives end of file, so anything else means the file is longer than
  // its header says.
  if (in.peek() != std::ifstream::traits_type::eof()) {
    reason = "it has bytes after its data";
    data.clear();
    return CacheRead::Damaged;
  }
  if (checksum(data.data(), data.size()) != h.checksum) {
    reason = "its checksum does not match";
    data.clear();
    return CacheRead::Damaged;
  }
  if (h.inputHash != inputHash) {
    data.clear();
    return CacheRead::Stale;
  }
  return CacheRead::Loaded;
}

bool writeCache(const std::string& path, std::uint64_t inputHash,
                const std::vector<unsigned char>& data, std::string& error) {
  std::error_code ec;
  fs::path target(path);
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  if (ec) {
    error = "cannot make the folder " + target.parent_path().string() + ": " + ec.message();
    return false;
  }
  // Value initialisation also clears `zero`, which is not assigned below.
  Header h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.version = kVersion;
  h.inputHash = inputHash;
  h.size = data.size();
  h.checksum = checksum(data.data(), data.size());
  const std::string temporary = path + ".tmp";
  {
    // The inner block closes the stream before the rename, which some platforms refuse on an open
    // file.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&h), sizeof h);
    out.write(reinterpret_cast<const char*>(data.data()),
              static_cast<std::streamsize>(data.size()));
    out.flush();
    if (!out) {
      error = "cannot write " + temporary;
      out.close();
      fs::remove(temporary, ec);
      return false;
    }
  }
  // Replaces an existing target; until this succeeds the previous cache stays as it was.
  fs::rename(temporary, target, ec);
  if (ec) {
    error = "cannot replace " + path + ": " + ec.message();
    fs::remove(temporary, ec);
    return false;
  }
  return true;
}

}  // namespace engine::nav
