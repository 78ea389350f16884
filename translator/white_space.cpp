/*
 * Classifies white space by code point rather than by byte, so multi-byte spaces in UTF-8 text are
 * recognised.
 */
#include "translator/white_space.h"

#include "engine/text/utf8.h"

namespace AdTranslator {

bool isWhiteSpace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}

char32_t decodeCodePoint(std::string_view text, std::size_t& position) {
  return engine::text::decode(text, position);
}

bool isBlank(std::string_view text) {
  // No increment here: decode advances position, by two bytes for U+00A0 (C2 A0), for example.
  for (std::size_t position = 0; position < text.size();)
    if (!isWhiteSpace(engine::text::decode(text, position))) return false;
  return true;
}

}  // namespace AdTranslator
