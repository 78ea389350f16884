// Text read as characters: what each kind of malformed UTF-8 reads as, the validity check of the
// formats that demand valid text, and shortening on a character boundary.
#include "engine/text/utf8.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using engine::text::characterLength;
using engine::text::decode;

constexpr char32_t bad = engine::text::replacementCharacter;

// Every character of a text with the bytes it took.
std::vector<std::pair<char32_t, std::size_t>> read(std::string_view text) {
  std::vector<std::pair<char32_t, std::size_t>> out;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t before = at;
    const std::size_t length = characterLength(text, at);
    const char32_t cp = decode(text, at);
    EXPECT_EQ(at - before, length) << "at byte " << before;
    out.push_back({cp, at - before});
  }
  return out;
}

TEST(TextUtf8, WellFormedCharactersReadWholeAndEveryMalformedByteAlone) {
  using Read = std::vector<std::pair<char32_t, std::size_t>>;
  const struct {
    const char* what;
    std::string text;
    Read expected;
    bool valid;
  } cases[] = {
      {"ASCII", "a~", {{'a', 1}, {'~', 1}}, true},
      {"two, three and four bytes", "\xC3\xA9\xE2\x98\x95\xF0\x9F\x95\xAF",
       {{0xE9, 2}, {0x2615, 3}, {0x1F56F, 4}}, true},
      {"the replacement character itself", "\xEF\xBF\xBD", {{0xFFFD, 3}}, true},
      {"the last code point", "\xF4\x8F\xBF\xBF", {{0x10FFFF, 4}}, true},
      {"a stray continuation byte", "a\x80z", {{'a', 1}, {bad, 1}, {'z', 1}}, false},
      {"bytes that begin nothing", "\xFF\xFE", {{bad, 1}, {bad, 1}}, false},
      {"a sequence cut short by the end", "a\xE2\x98", {{'a', 1}, {bad, 1}, {bad, 1}}, false},
      {"a sequence cut short by a letter", "\xC3z", {{bad, 1}, {'z', 1}}, false},
      {"an overlong slash", "\xC0\xAF", {{bad, 1}, {bad, 1}}, false},
      {"an overlong three-byte form", "\xE0\x80\xBC", {{bad, 1}, {bad, 1}, {bad, 1}}, false},
      {"an encoded surrogate", "\xED\xA0\x80", {{bad, 1}, {bad, 1}, {bad, 1}}, false},
      {"past U+10FFFF", "\xF4\x90\x80\x80", {{bad, 1}, {bad, 1}, {bad, 1}, {bad, 1}}, false},
      {"a good character right after a bad byte", "\xE2\xC3\xA9", {{bad, 1}, {0xE9, 2}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(read(c.text), c.expected);
    EXPECT_EQ(engine::text::isValid(c.text), c.valid);
  }
  EXPECT_TRUE(engine::text::isValid(""));
  EXPECT_EQ(characterLength("ab", 2), 0u);
}

TEST(TextUtf8, AnyBytesReadToTheEndAndAgreeWithTheValidityCheck) {
  std::mt19937 random(7);
  // Bytes drawn mostly from the ranges where sequences begin and go on, so that many of them
  // are nearly well-formed.
  const unsigned char pool[] = {'a', '<', 0x80, 0x9F, 0xA0, 0xBF, 0xC0, 0xC2, 0xDF, 0xE0,
                                0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF};
  for (int round = 0; round < 2000; ++round) {
    std::string text(random() % 12, '\0');
    for (char& b : text) b = static_cast<char>(pool[random() % sizeof pool]);
    bool sawBad = false;
    std::size_t total = 0;
    for (auto [cp, bytes] : read(text)) {
      ASSERT_GE(bytes, 1u);
      ASSERT_LE(bytes, 4u);
      sawBad |= cp == bad;  // the pool has no 0xBD, so it cannot spell U+FFFD itself
      total += bytes;
    }
    ASSERT_EQ(total, text.size());
    ASSERT_EQ(engine::text::isValid(text), !sawBad);
  }
}

TEST(TextUtf8, APrefixNeverEndsInsideACharacter) {
  const struct {
    std::string text;
    std::size_t maxBytes;
    std::string expected;
  } cases[] = {
      {"abc", 5, "abc"},
      {"abc", 3, "abc"},
      {"abc", 0, ""},
      {"caf\xC3\xA9!", 4, "caf"},
      {"caf\xC3\xA9!", 5, "caf\xC3\xA9"},
      {"\xF0\x9F\x95\xAF", 3, ""},
      {"a\x80\x80\x80", 3, "a\x80\x80"},  // malformed bytes are characters of one byte
  };
  for (const auto& c : cases)
    EXPECT_EQ(engine::text::prefix(c.text, c.maxBytes), c.expected) << c.text << " " << c.maxBytes;
}

}  // namespace
