// Reading JSON text: the one parse behind the engine's JSON files (scene and template files,
// animation definitions, the input action definition, the settings file), so that each says
// where a file goes wrong in the same words.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/json_quick.h"

namespace engine {

namespace detail {
// The one-line wording of a failed parse of `text`.
std::string jsonProblem(std::string_view text, const nlohmann::json::exception& e);
}  // namespace detail

// Parses `text` (into nlohmann::json or nlohmann::ordered_json), with `callback` seeing every
// event as J::parse would. A failure gives nullopt and, in `error`, one line that says where and
// what, without the library's error ids: "parse error at line 12, column 5: syntax error while
// parsing object key - unexpected '}'; expected string literal", or "parse error at line 3,
// column 14: the number 1e400 is too big (a number of a file lies within about 1.8e308 either
// way)".
template <class J = nlohmann::json>
std::optional<J> parseJson(std::string_view text, std::string& error,
                           const typename J::parser_callback_t& callback = nullptr) {
  error.clear();
  if (!callback) {
    // Most files are read by the quick reader; what it leaves goes to the library's parser.
    detail::PlainJsonDocument<J> built;
    if (detail::QuickJsonReader<J, detail::PlainJsonDocument<J>>(text, built).read())
      return std::move(built.document);
  }
  try {
    return J::parse(text.begin(), text.end(), callback);
  } catch (const nlohmann::json::exception& e) {
    error = detail::jsonProblem(text, e);
  }
  return std::nullopt;
}

}  // namespace engine
