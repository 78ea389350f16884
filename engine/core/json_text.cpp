#include "engine/core/json_text.h"

namespace engine {
namespace {

// Line and column (from 1) of the byte at `offset`.
std::string placeOf(std::string_view text, std::size_t offset) {
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

std::string withoutId(const std::string& message) {
  // "[json.exception.parse_error.101] parse error at ...": the id means nothing to an author.
  if (message.rfind("[json.exception", 0) == 0)
    if (auto close = message.find("] "); close != std::string::npos)
      return message.substr(close + 2);
  return message;
}

}  // namespace

std::string detail::jsonProblem(std::string_view text, const nlohmann::json::exception& e) {
  const std::string message = withoutId(e.what());
  // A number too big for a double: the library names it but not where it stands.
  const std::size_t open = message.find('\'');
  const std::size_t close = message.rfind('\'');
  if (e.id == 406 && open != std::string::npos && close > open + 1) {
    const std::string number = message.substr(open + 1, close - open - 1);
    const std::size_t at = text.find(number);
    return "parse error at " + placeOf(text, at == std::string_view::npos ? 0 : at) +
           ": the number " + number +
           " is too big (a number of a file lies within about 1.8e308 either way)";
  }
  return message;
}

}  // namespace engine
