// The text of JSON files: parsing a scene or template file, and writing JSON for people to read.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/json_value.h"

namespace engine::data {

// Parses `text` as JSON. A syntax error gives nullopt and its line and column in `problems`. A key
// that appears twice in one object is a problem too (JSON keeps only one of them, so the other's
// content would be lost without a word); the document is still returned.
std::optional<Json> parseJsonText(const std::string& text, std::vector<std::string>& problems);

namespace detail {
// The two readers behind parseJsonText, which reads a text with the quick one and, when that one
// gives up, with the library's parser. The quick one reads what it can read exactly as the library
// does (nullopt and no problems when it gives up: a syntax error, a \u escape, a number that is no
// 64-bit integer or finite double). Where it reads a text, both give the same document and
// problems; the tests and the scene files' fuzz target hold them to it.
std::optional<Json> parseJsonTextQuickly(const std::string& text,
                                         std::vector<std::string>& problems);
std::optional<Json> parseJsonTextByLibrary(const std::string& text,
                                           std::vector<std::string>& problems);
}  // namespace detail

// `json` as indented text, objects and arrays one member a line, except that an array of plain
// values stays on one line ("position": [0, 2.4, 0]). With a `width`, any object or array whose
// one-line form fits on a line of that many characters is written on one line too. Key order is
// kept; no line feed at the end.
std::string jsonText(const Json& json, std::size_t width = 0);

}  // namespace engine::data
