#include "translator/white_space.h"

namespace AdTranslator {

bool isWhiteSpace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}

char32_t decodeCodePoint(std::string_view text, std::size_t& position) {
  constexpr char32_t invalid = 0xFFFD;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(position);
  if (lead < 0x80) {
    ++position;
    return lead;
  }
  std::size_t length = 0;
  char32_t value = 0;
  char32_t smallest = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    value = lead & 0x1F;
    smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    value = lead & 0x0F;
    smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    value = lead & 0x07;
    smallest = 0x10000;
  } else {
    ++position;
    return invalid;
  }
  if (position + length > text.size()) {
    ++position;
    return invalid;
  }
  for (std::size_t i = 1; i < length; ++i) {
    const unsigned char next = byte(position + i);
    if ((next & 0xC0) != 0x80) {
      ++position;
      return invalid;
    }
    value = (value << 6) | (next & 0x3F);
  }
  if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    ++position;
    return invalid;
  }
  position += length;
  return value;
}

bool isBlank(std::string_view text) {
  std::size_t position = 0;
  while (position < text.size()) {
    // Plain ASCII is by far the common case; skip the decoder for it.
    const unsigned char c = static_cast<unsigned char>(text[position]);
    if (c < 0x80) {
      if (!isWhiteSpace(c)) return false;
      ++position;
      continue;
    }
    if (!isWhiteSpace(decodeCodePoint(text, position))) return false;
  }
  return true;
}

}  // namespace AdTranslator
