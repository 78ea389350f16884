// White space as the translation subsystem understands it: the Unicode White_Space characters,
// found by decoding UTF-8 text into code points.
#pragma once

#include <cstddef>
#include <string_view>

namespace AdTranslator {

// U+0009..U+000D, U+0020, U+0085, U+00A0, U+1680, U+2000..U+200A, U+2028, U+2029, U+202F,
// U+205F, U+3000.
bool isWhiteSpace(char32_t codePoint);

// Decodes the code point that starts at `position` and moves `position` past it, as every text of
// the engine is read (engine/text/utf8.h): a byte that does not begin a well-formed sequence (stray
// continuation bytes, overlong forms, surrogates, values past U+10FFFF, a sequence cut short)
// decodes alone to U+FFFD, so every input makes progress.
char32_t decodeCodePoint(std::string_view text, std::size_t& position);

// True when the text is empty or holds white space only.
bool isBlank(std::string_view text);

}  // namespace AdTranslator
