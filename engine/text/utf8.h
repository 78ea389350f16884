// UTF-8 text read as characters. Every text of the engine and the game is a UTF-8 std::string,
// and this is the one place that decodes it.
//
// Invalid input has one rule everywhere: text is kept byte for byte as it was given (nothing is
// lost), and wherever it is read as characters, a byte that does not begin a well-formed sequence
// (a stray continuation byte, an overlong form, an encoded surrogate, a value past U+10FFFF, a
// sequence cut short) reads as one U+FFFD on its own, and reading goes on with the next byte. So
// every input makes progress and no character is ever split. Formats that demand valid text
// refuse it instead, with a named error: the settings store checks with isValid(), and the JSON
// reader of scene files rejects it.
#pragma once

#include <cstddef>
#include <string_view>

namespace engine::text {

inline constexpr char32_t replacementCharacter = 0xFFFD;

namespace detail {
// The character beyond ASCII that starts at `at`, and the bytes it takes (0 when no well-formed
// sequence starts there). Out of line, so that loops over mostly ASCII text stay small.
std::size_t readSequence(std::string_view text, std::size_t at, char32_t& cp);
}  // namespace detail

// The character that starts at byte `at` (at < text.size()); moves `at` past it.
inline char32_t decode(std::string_view text, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) {
    ++at;
    return lead;
  }
  char32_t cp;
  const std::size_t length = detail::readSequence(text, at, cp);
  at += length ? length : 1;
  return length ? cp : replacementCharacter;
}

// Bytes of the character that starts at byte `at`: 1 to 4, and 1 for a byte that begins no
// well-formed sequence; 0 at or past the end.
inline std::size_t characterLength(std::string_view text, std::size_t at) {
  if (at >= text.size()) return 0;
  if (static_cast<unsigned char>(text[at]) < 0x80) return 1;
  char32_t cp;
  const std::size_t length = detail::readSequence(text, at, cp);
  return length ? length : 1;
}

// True when the whole text is well-formed UTF-8 (RFC 3629: no overlong forms, no surrogates,
// nothing past U+10FFFF), as strict as a JSON reader.
bool isValid(std::string_view text);

// The longest beginning of `text` that has at most `maxBytes` bytes and ends on a character
// boundary, for shortening a text without cutting a character in half.
std::string_view prefix(std::string_view text, std::size_t maxBytes);

}  // namespace engine::text
