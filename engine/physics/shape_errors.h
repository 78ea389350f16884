// A collider's shape problem, logged with its object and type.
#pragma once

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace engine::physics {

inline void shapeError(const Component& c, const std::string& why) {
  log::error("physics: " + c.object().path() + " (" + c.type().name() + "): " + why + "; the collider is left out");
}

}  // namespace engine::physics
