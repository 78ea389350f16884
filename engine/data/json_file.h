// Parsing the text of a scene or template file.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/data/json_value.h"

namespace engine::data {

// Parses `text` as JSON. A syntax error gives nullopt and its line and column in `problems`. A key
// that appears twice in one object is a problem too (JSON keeps only one of them, so the other's
// content would be lost without a word); the document is still returned.
std::optional<Json> parseJsonText(const std::string& text, std::vector<std::string>& problems);

}  // namespace engine::data
