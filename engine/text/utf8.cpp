#include "engine/text/utf8.h"

namespace engine::text {

namespace detail {

std::size_t readSequenceNearEnd(std::string_view text, std::size_t at, char32_t& cp) {
  const char* begin = text.data() + at;
  if (utf8::find_invalid(begin, text.data() + text.size()) == begin) return 0;
  const char* next = begin;
  cp = static_cast<char32_t>(utf8::unchecked::next(next));
  return static_cast<std::size_t>(next - begin);
}

}  // namespace detail

bool isValid(std::string_view text) { return utf8::is_valid(text.begin(), text.end()); }

std::string_view prefix(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  std::size_t end = 0;
  for (std::size_t next = 0; (next = end + characterLength(text, end)) <= maxBytes;) end = next;
  return text.substr(0, end);
}

}  // namespace engine::text
