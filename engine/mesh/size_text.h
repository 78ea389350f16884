// Wording shared by the model reader and the model file lookup (internal to engine/mesh).
#pragma once

#include <cstddef>
#include <string>

#include "engine/mesh/mesh.h"

namespace engine::mesh {

// "the file is 20.0 MiB; a model file may be at most 16.0 MiB"
std::string sizeProblem(std::size_t bytes, const ObjLimits& limits);

}  // namespace engine::mesh
