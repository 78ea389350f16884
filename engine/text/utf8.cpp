#include "engine/text/utf8.h"

#include <utf8.h>

namespace engine::text {

namespace detail {

// Where four bytes are left the sequence is decoded unchecked (that reads the lead byte's length,
// at most four bytes) and then exactly its bytes are checked by the library; nearer the end they
// are checked first, so that nothing is read past it.
std::size_t readSequence(std::string_view text, std::size_t at, char32_t& cp) {
  const char* begin = text.data() + at;
  const char* next = begin;
  if (text.size() - at >= 4) {
    cp = static_cast<char32_t>(utf8::unchecked::next(next));
    return utf8::find_invalid(begin, next) == next ? static_cast<std::size_t>(next - begin) : 0;
  }
  if (utf8::find_invalid(begin, text.data() + text.size()) == begin) return 0;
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
