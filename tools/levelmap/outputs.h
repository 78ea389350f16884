// Putting a map's outputs into the resource folder, and checking that the committed ones are
// current.
#pragma once

#include <string>
#include <vector>

#include "tools/levelmap/builder.h"

namespace levelmap {

// Writes every file of `output` under the folder `root` whose content differs from what is
// there, and removes meshes of the output's mesh folder that it no longer makes. Returns the
// files written or removed (relative to `root`); `error` is set, and false returned, when a file
// cannot be written.
bool writeOutput(const Output& output, const std::string& root, std::vector<std::string>& changed,
                 std::string& error);

// The files under `root` that are not what `output` would write: missing, different, or left
// over in its mesh folder. Empty when everything is current.
std::vector<std::string> staleFiles(const Output& output, const std::string& root);

}  // namespace levelmap
