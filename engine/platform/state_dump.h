// The state of every loaded scene as JSON: what the input script's `dump` command writes.
//
//   {"frame": 12, "time": 0.183, "scenes": [
//     {"name": "menu", "kept": false, "objects": [
//       {"path": "Lamp", "activeSelf": true, "activeInHierarchy": true, "tag": "Untagged",
//        "layer": 0, "position": [0, 2, 0], "components": [
//          {"type": "Transform", "enabled": true, "fields": {}, "properties": {...}},
//          {"type": "FlickerLamp", "enabled": true, "fields": {"lit": true, ...},
//           "properties": {...}}]}]},
//     {"name": "kept", "kept": true, "objects": [...]}]}
//
// Scenes: the running one, then the objects kept across scene loads. Objects in creation order
// (parents before children), inactive ones included; components in their order on the object.
// "fields" holds every registered instance field, "properties" every readable instance property,
// each by name in registration order, nearest type first, with values as the scene format writes
// them (references as {"object": PATH, ...} or null). A member whose read fails is left out.
#pragma once

#include <string>

#include "engine/data/json_value.h"

namespace engine {
class Engine;
}

namespace engine::platform {

// `time` is the start of the current frame in unscaled seconds.
data::Json dumpState(Engine& engine, double time);
// Writes dumpState to `path` (its folder is made when missing). False with the reason in `error`.
bool writeStateDump(Engine& engine, double time, const std::string& path, std::string& error);

}  // namespace engine::platform
