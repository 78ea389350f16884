// The check of every scene and template in a resource folder (`lamplight --validate`).
#pragma once

#include <string>
#include <vector>

#include "engine/core/resources.h"

namespace engine {
class Engine;
}

namespace engine::data {

// Builds every scene (scenes/*.json) and template (templates/*.json) of the folder into throwaway
// scenes that never go live, with the templates they place, and every input action definition
// (input/*.json) into an action asset, and returns every problem found, one line each, files in
// name order.
// A folder with neither a scenes/ nor a templates/ folder is a problem too. Nothing of the
// running game is touched.
std::vector<std::string> validateAll(Engine& engine, const Resources& resources);
// The same with the engine at work (Engine::current()), or with a private one when none is.
std::vector<std::string> validateAll(const Resources& resources);

}  // namespace engine::data
