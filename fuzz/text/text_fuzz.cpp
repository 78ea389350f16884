// Texts come from scene files, the translation table and the settings file, so any bytes must
// read as characters and markup without harm: decoding makes progress and agrees with the validity
// check, the markup reader covers the text in order, and the typewriter shows the line's
// beginning at every step and the whole line at the end.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/markup.h"
#include "engine/text/typewriter.h"
#include "engine/text/utf8.h"

namespace {

[[noreturn]] void broken(const char* what) {
  std::fprintf(stderr, "text: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace engine::text;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  bool malformed = false;
  std::size_t characters = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t before = at;
    const std::size_t length = characterLength(text, at);
    const char32_t cp = decode(text, at);
    if (at - before != length || length < 1 || length > 4) broken("a character of a bad length");
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) broken("not a code point");
    malformed |= cp == replacementCharacter && length == 1;
    ++characters;
  }
  if (isValid(text) == malformed) broken("the validity check disagrees with decoding");
  const std::string_view half = prefix(text, text.size() / 2);
  if (half.size() > text.size() / 2 || half != text.substr(0, half.size())) broken("a bad prefix");

  std::size_t covered = 0, visible = 0;
  MarkupReader reader(text);
  for (Token token; reader.next(token);) {
    if (token.offset != covered || token.length == 0) broken("tokens out of order");
    covered += token.length;
    if (token.kind == Token::Kind::Text) {
      for (std::size_t at = 0; at < token.text.size(); ++visible) decode(token.text, at);
    } else if (token.tag.name != tagName(token.tag.kind)) {
      broken("a tag named unlike its kind");
    }
  }
  if (covered != text.size()) broken("tokens do not cover the text");

  // Without markup every step shows one more character of the line and nothing else.
  {
    Typewriter typist(text, false);
    std::string shown;
    std::size_t steps = 0;
    for (std::size_t before = 0; typist.advance(); before = shown.size()) {
      typist.show(shown);
      ++steps;
      if (shown.size() <= before || shown != text.substr(0, shown.size()))
        broken("a plain step is not one more character of the line");
    }
    typist.finish();
    typist.show(shown);
    if (shown != text || steps != characters) broken("a plain line typed wrong");
  }
  // With markup a step shows one more visible character, and the whole line at the end. (Seeing
  // what each step shows reads it whole: only for short lines.)
  {
    std::string visibleText;
    std::vector<std::size_t> ends;  // visible bytes after each character, characters read per run
    MarkupReader lineReader(text);
    for (Token token; lineReader.next(token);) {
      if (token.kind != Token::Kind::Text) continue;
      for (std::size_t at = 0; at < token.text.size();) {
        decode(token.text, at);
        ends.push_back(visibleText.size() + at);
      }
      visibleText += token.text;
    }
    Typewriter typist(text, true);
    std::string shown;
    std::size_t steps = 0;
    while (typist.advance()) {
      typist.show(shown);
      ++steps;
      if (text.size() > 256) continue;
      if (steps > ends.size()) broken("more steps than characters");
      const std::size_t visibleBytes = ends[steps - 1];
      std::string seen;
      MarkupReader shownReader(shown);
      for (Token token; shownReader.next(token);)
        if (token.kind == Token::Kind::Text) seen += token.text;
      if (seen != visibleText.substr(0, visibleBytes)) broken("a step shows the wrong characters");
    }
    typist.finish();
    typist.show(shown);
    if (shown != text || steps != visible) broken("a marked-up line typed wrong");
  }
  return 0;
}
