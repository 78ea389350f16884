// The lookup of one text against a loaded table: spacing kept and trimmed, first line of a key
// winning, empty translations, and texts without an entry.
#include "translator/translation_dictionary.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using AdTranslator::TranslationDictionary;

// One table, one source text and the result translate must give; std::nullopt is a missing text,
// which the cases keep apart from an empty one. The name becomes the test's suffix, so it must be
// unique and hold nothing but letters and digits.
struct LookupCase {
  const char* name;
  const char* table;
  std::optional<std::string> source;
  std::optional<std::string> expected;
};

class DictionaryLookup : public ::testing::TestWithParam<LookupCase> {};

// Looking up "  abc " in "abc,xyz" finds the key abc and gives "  xyz ": two spaces before and one
// after, as in the source.
TEST_P(DictionaryLookup, GivesTheTranslationWithThePlainSpacesOfTheSource) {
  const LookupCase& c = GetParam();
  const TranslationDictionary dictionary = TranslationDictionary::FromTable(c.table);
  EXPECT_EQ(dictionary.translate(c.source), c.expected);
}

const char* const abc = "abc,xyz";

// The spaces restored are those at the very ends: " \t abc" gives " xyz" with one space, because
// the count stops at the tab. Without an entry they are not restored, so "  abd " gives "abd". The
// source is trimmed before the lookup, which is why a key stored as "abc " finds no match.
INSTANTIATE_TEST_SUITE_P(
    Cases, DictionaryLookup,
    ::testing::Values(LookupCase{"Plain", abc, "abc", "xyz"},
                      LookupCase{"PlainSpacesKeptOnBothSides", abc, "  abc ", "  xyz "},
                      LookupCase{"TabDroppedNotRestored", abc, "\tabc", "xyz"},
                      LookupCase{"LineFeedDropped", abc, "abc\n", "xyz"},
                      LookupCase{"OnlySpacesOutsideOtherWhiteSpaceCount", abc, " \t abc", " xyz"},
                      LookupCase{"NoBreakAndIdeographicSpacesTrimmed", abc, "\u00A0abc\u3000",
                                 "xyz"},
                      LookupCase{"CaseMatters", abc, "Abc", "Abc"},
                      LookupCase{"NoEntryGivesTheTrimmedText", abc, "  abd ", "abd"},
                      LookupCase{"NoEntryKeepsInnerSpaces", abc, " a  b ", "a  b"},
                      LookupCase{"FirstLineOfAKeyWins", "abc,xyz\nabc,uvw", "abc", "xyz"},
                      LookupCase{"EmptyTranslation", "abc,", "abc", ""},
                      LookupCase{"EmptyTranslationKeepsSpaces", "abc,", "  abc", "  "},
                      LookupCase{"KeyWithASpaceNeverMatches", "abc ,xyz", "abc ", "abc"},
                      LookupCase{"MissingUnchanged", abc, std::nullopt, std::nullopt},
                      LookupCase{"EmptyUnchanged", abc, "", ""},
                      LookupCase{"SpacesOnlyUnchanged", abc, "   ", "   "},
                      LookupCase{"EscapedKeyMatchesTheDecodedText", "a\\xb\\nc,d", "a,b\nc", "d"},
                      LookupCase{"MultiByteTextsCompareByteForByte", "Siapa itu?,Who's there?",
                                 " Siapa itu? ", " Who's there? "}),
    [](const ::testing::TestParamInfo<LookupCase>& info) { return std::string(info.param.name); });

// The table mixes all three line ends and holds a blank line. Of its four filled lines the second
// satu is skipped, which leaves three keys.
TEST(DictionaryLoad, EveryLineCountsOnceAndLaterDuplicatesAreSkipped) {
  const TranslationDictionary dictionary =
      TranslationDictionary::FromTable("satu,one\r\ndua,two\r\n\r\nsatu,uno\rtiga\n");
  EXPECT_EQ(dictionary.size(), 3u);
  // ASSERT ends the test on a null pointer, which the next line would dereference.
  ASSERT_NE(dictionary.find("satu"), nullptr);
  EXPECT_EQ(*dictionary.find("satu"), "one");
  ASSERT_NE(dictionary.find("tiga"), nullptr);
  // A line without a comma is a key with an empty translation, whereas an absent key gives a null
  // pointer.
  EXPECT_EQ(*dictionary.find("tiga"), "");
  EXPECT_EQ(dictionary.find("empat"), nullptr);
}

// U+2028 and U+205F take three bytes each in UTF-8, so trimming has to remove whole characters and
// not single bytes.
TEST(DictionaryTrim, RemovesWholeWhiteSpaceCharactersAndKeepsBrokenBytes) {
  EXPECT_EQ(TranslationDictionary::trimmed("\u2028 kata \u205F"), "kata");
  EXPECT_EQ(TranslationDictionary::trimmed(" \t\n"), "");
  // A stray continuation byte is no white space: it stays, and so do the spaces inside.
  EXPECT_EQ(TranslationDictionary::trimmed(" \x80 a "), "\x80 a");
}

}  // namespace
