#include "engine/text/utf8.h"

#include <utf8.h>

#include <algorithm>

namespace engine::text {

namespace detail {

namespace {

// Decodes the well-formed sequence that starts at `at`; returns its length, or 0 when none starts
// there. The library's validator looks at no more than the four bytes a sequence can have.
std::size_t readSequence(std::string_view text, std::size_t at, char32_t& cp) {
  const char* begin = text.data() + at;
  const char* window = begin + std::min<std::size_t>(4, text.size() - at);
  if (utf8::find_invalid(begin, window) == begin) return 0;
  const char* next = begin;
  cp = static_cast<char32_t>(utf8::unchecked::next(next));
  return static_cast<std::size_t>(next - begin);
}

}  // namespace

char32_t decodeMultiByte(std::string_view text, std::size_t& at) {
  char32_t cp = replacementCharacter;
  const std::size_t length = readSequence(text, at, cp);
  at += length ? length : 1;
  return cp;
}

std::size_t multiByteLength(std::string_view text, std::size_t at) {
  char32_t cp;
  const std::size_t length = readSequence(text, at, cp);
  return length ? length : 1;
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
