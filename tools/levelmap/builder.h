// Turning a level map into the files of the resource folder: the template of its geometry
// (templates/NAME.json) and the meshes it draws with (models/NAME/*.obj).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/resources.h"
#include "tools/levelmap/level_map.h"

namespace levelmap {

// A named point of the map that the template holds as an empty object under "Titik".
struct Marker {
  std::string name;
  std::string kind;                  // "marker", "area", "door" or "place"
  std::array<double, 3> position{};  // in the template's space
  double yaw = 0;                    // degrees about Y, clockwise from north seen from above
  std::optional<std::array<double, 3>> size;  // areas: the box the object is scaled to
  Place at;                                   // where the map draws it
};

struct Output {
  // Files to write, relative to the resource folder, with their whole content.
  std::vector<std::pair<std::string, std::string>> files;
  // The folder of generated meshes ("models/peta_rumah"): everything in it comes from the map,
  // so files there that `files` does not list are left over from an earlier map.
  std::string meshFolder;
  std::vector<Marker> markers;
};

// Builds the outputs of `map`. `resources` is the resource folder the template will live in: the
// templates the map places, the textures of its materials and the animations of its lights are
// looked up there. Returns nullopt when the map has problems (all of them in `problems`).
std::optional<Output> build(const LevelMap& map, const engine::Resources& resources,
                            Problems& problems);

}  // namespace levelmap
