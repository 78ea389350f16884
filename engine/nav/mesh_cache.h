// The navigation mesh cache: one file per scene holding Detour mesh data, the hash of the input
// it was built from and a checksum of the data. Internal to engine/nav.
//
// Layout (native byte order, as the Detour data itself): 8 bytes "LLNAVMSH", u32 format version,
// u32 zero, u64 input hash, u64 data size, u64 FNV-1a checksum of the data, then the data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine::nav {

enum class CacheRead {
  Missing,  // no file
  Loaded,   // `data` holds the mesh
  Stale,    // a sound file built from other input
  Damaged,  // unreadable, truncated, or the checksum does not match; `reason` says which
};

CacheRead readCache(const std::string& path, std::uint64_t inputHash,
                    std::vector<unsigned char>& data, std::string& reason);
// Writes through a temporary file and a rename, so a reader never sees half a file.
bool writeCache(const std::string& path, std::uint64_t inputHash,
                const std::vector<unsigned char>& data, std::string& error);

std::uint64_t checksum(const unsigned char* data, std::size_t size);

}  // namespace engine::nav
