/*
 * Checks the translation table's format in both directions, reading lines into entries and writing
 * entries as lines, and pins down which texts do not survive the way there and back. It also
 * covers the entry itself: equality, missing texts and what counts as a translation. The reading
 * cases go through read(), which turns entries into plain string pairs, because entries compare by
 * key alone and a wrong value would otherwise go unnoticed.
 */
#include "translator/translator_entry.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

using AdTranslator::NotSupportedError;
using AdTranslator::TranslatorEntry;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// Keeps the order of the lines and all duplicates, so a case can state the full outcome of a
// table.
Pairs read(const std::string& table) {
  Pairs out;
  for (const TranslatorEntry& entry : TranslatorEntry::Deserialize(table)) out.emplace_back(entry.key, entry.value);
  return out;
}

struct TableCase {
  const char* name;
  std::string table;
  Pairs entries;
};

TEST(TranslatorTable, ReadsLinesIntoEntries) {
  // Empty fields are dropped before the first is taken as key and the second as value, so ",xyz"
  // gives the key xyz and "abc,,xyz" still gives abc its value. Escapes are decoded after the line
  // is split, so \x makes a comma without cutting the field. In "a\\\\nb" the first backslash
  // stays and the second forms a line feed with the n.
  const std::vector<TableCase> cases = {
      {"plain", "abc,xyz", {{"abc", "xyz"}}},
      {"escaped commas", "a\\xb,c\\xd", {{"a,b", "c,d"}}},
      {"escaped line feeds", "a\\nb,c\\nd", {{"a\nb", "c\nd"}}},
      {"empty value", "abc,", {{"abc", ""}}},
      {"no comma", "abc", {{"abc", ""}}},
      {"empty first field moves the value up", ",xyz", {{"xyz", ""}}},
      {"empty middle field dropped", "abc,,xyz", {{"abc", "xyz"}}},
      {"third field ignored", "abc,xyz,uvw", {{"abc", "xyz"}}},
      {"no trimming", " abc ,xyz", {{" abc ", "xyz"}}},
      {"tabs kept", "\tabc\t,x y", {{"\tabc\t", "x y"}}},
      {"other backslashes kept", "a\\tb,xyz", {{"a\\tb", "xyz"}}},
      {"backslash before an escape", "a\\\\nb,c\\\\xd", {{"a\\\nb", "c\\,d"}}},
      {"trailing backslash", "abc\\,xyz\\", {{"abc\\", "xyz\\"}}},
      {"uppercase is no escape", "a\\Nb\\Xc", {{"a\\Nb\\Xc", ""}}},
      {"one comma", ",", {{"", ""}}},
      {"commas only", ",,,", {{"", ""}}},
      {"line feeds", "a,1\nb,2\nc,3", {{"a", "1"}, {"b", "2"}, {"c", "3"}}},
      {"carriage return and line feed", "a,1\r\nb,2\r\nc,3\r\n", {{"a", "1"}, {"b", "2"}, {"c", "3"}}},
      {"carriage returns", "a,1\rb,2\rc,3", {{"a", "1"}, {"b", "2"}, {"c", "3"}}},
      {"blank lines anywhere", "\n\r\n\na,1\n\n\r\rb,2\n\n", {{"a", "1"}, {"b", "2"}}},
      {"duplicate keys all kept in order", "abc,xyz\nabc,uvw", {{"abc", "xyz"}, {"abc", "uvw"}}},
      {"empty table", "", {}},
      {"line ends only", "\r\n\r\n\n", {}},
      {"UTF-8 and stray bytes pass through", "bangun \xE2\x80\x94 tidur,\xFF\xC0wake", {{"bangun \xE2\x80\x94 tidur", "\xFF\xC0wake"}}},
  };
  for (const TableCase& c : cases) EXPECT_EQ(read(c.table), c.entries) << c.name;
}

TEST(TranslatorTable, WritesEntriesAsLines) {
  // Only commas and line feeds are escaped. A backslash or a carriage return is written as it
  // stands, and a missing key or value is written as an empty one.
  const std::vector<std::pair<TranslatorEntry, std::string>> cases = {
      {{"abc", "xyz"}, "abc,xyz"},
      {{"abc", "a,b"}, "abc,a\\xb"},
      {{"a\nb", "c\nd"}, "a\\nb,c\\nd"},
      {{"abc", ""}, "abc,"},
      {{"", "xyz"}, ",xyz"},
      {{"a\\nb", "c\\xd"}, "a\\nb,c\\xd"},
      {{"a\rb", "c"}, "a\rb,c"},
      {{std::nullopt, std::nullopt}, ","},
  };
  for (const auto& [entry, line] : cases) EXPECT_EQ(entry.ToString(), line) << line;
}

// The text "a\rb,c" is read as two lines, "a" and "b,c", so one entry comes back as two.
TEST(TranslatorTable, KnownLossesWhenReadingBack) {
  // A carriage return is not escaped, so it cuts the line on reading.
  EXPECT_EQ(read(TranslatorEntry("a\rb", "c").ToString()), (Pairs{{"a", ""}, {"b", "c"}}));
  // Backslash n and backslash x in a text are written unchanged and read back as escapes.
  EXPECT_EQ(read(TranslatorEntry("a\\nb", "c\\xd").ToString()), (Pairs{{"a\nb", "c,d"}}));
  // An empty key drops out, so the value takes its place.
  EXPECT_EQ(read(TranslatorEntry("", "xyz").ToString()), (Pairs{{"xyz", ""}}));
}

// The line feed stands between entries and not after the last. An empty list gives an empty table,
// which reads back as no entries, while one empty entry gives "," and reads back as one.
TEST(TranslatorTable, SerializeJoinsLinesWithoutFinalLineFeed) {
  EXPECT_EQ(TranslatorEntry::Serialize(std::vector<TranslatorEntry>{}), "");
  EXPECT_EQ(TranslatorEntry::Serialize(std::vector<TranslatorEntry>{{"abc", "a,b"}}), "abc,a\\xb");
  EXPECT_EQ(TranslatorEntry::Serialize(std::vector<TranslatorEntry>{{"a", "1"}, {"b\nc", "2"}, {"d", ""}}),
            "a,1\nb\\nc,2\nd,");
}

TEST(TranslatorTable, EncodeAndDecodeKeepMissingTexts) {
  EXPECT_EQ(TranslatorEntry::Encode(std::nullopt), std::nullopt);
  EXPECT_EQ(TranslatorEntry::Decode(std::nullopt), std::nullopt);
  EXPECT_EQ(TranslatorEntry::Encode(std::string("x,\ny")), "x\\x\\ny");
  // The backslash at the end has no letter after it, so it is no escape and stays.
  EXPECT_EQ(TranslatorEntry::Decode(std::string("x\\x\\ny\\")), "x,\ny\\");
}

// Texts that hold no carriage return, no backslash-n or backslash-x, and a non-empty key (or
// nothing at all) are exactly those that come back from a table unchanged.
TEST(TranslatorTable, RandomEntriesSurviveARoundTrip) {
  // The fixed seed makes a failing round come back on the next run.
  std::mt19937 random(20240611);
  // The backslash, n and x are pieces of their own, so that texts close to an escape turn up
  // often. There is no carriage return, as it would cut a line.
  const std::vector<std::string> pieces = {"a", "n", "x", "\\", ",", "\n", " ", "\t", "\xC3\xA9", "\xE3\x80\x80", "Z"};
  // Draws between minimum and minimum + 7 pieces and starts over while the result contains a
  // backslash followed by n or x, since such a pair would be decoded on reading.
  auto text = [&](std::size_t minimum) {
    while (true) {
      std::string s;
      const std::size_t length = minimum + random() % 8;
      for (std::size_t i = 0; i < length; ++i) s += pieces[random() % pieces.size()];
      if (s.find("\\n") == std::string::npos && s.find("\\x") == std::string::npos) return s;
    }
  };
  for (int round = 0; round < 200; ++round) {
    std::vector<TranslatorEntry> entries;
    const int count = static_cast<int>(random() % 12);
    // The key has at least one piece, because an empty key drops out and the value would take its
    // place; the value may be empty.
    for (int i = 0; i < count; ++i) entries.emplace_back(text(1), text(0));
    // Every tenth round adds an entry empty on both sides, written as a lone comma, the one case
    // where an empty key comes back.
    if (round % 10 == 0) entries.emplace_back("", "");

    const std::string table = TranslatorEntry::Serialize(entries);
    std::vector<TranslatorEntry> back;
    for (const TranslatorEntry& entry : TranslatorEntry::Deserialize(table)) back.push_back(entry);
    // ASSERT, because the loop below indexes both lists by the size of one.
    ASSERT_EQ(back.size(), entries.size()) << table;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      // Key and value are compared one by one, as comparing the entries would skip the value.
      EXPECT_EQ(back[i].key, entries[i].key) << table;
      EXPECT_EQ(back[i].value, entries[i].value) << table;
    }
  }
}

TEST(TranslatorTable, DeserializeParsesAgainOnEachWalkAndOwnsItsText) {
  std::string table = "a,1\nb,2";
  const auto entries = TranslatorEntry::Deserialize(table);
  // The sequence holds a text of its own, so changing the caller's string does not reach it.
  table = "changed,0";
  EXPECT_EQ(read(TranslatorEntry::Serialize(entries)), (Pairs{{"a", "1"}, {"b", "2"}}));

  // The two walks keep separate positions: second starts at a while first already stands at b.
  auto first = entries.walk();
  auto second = entries.walk();
  ASSERT_TRUE(first.MoveNext());
  EXPECT_EQ(first.Current().key, "a");
  ASSERT_TRUE(first.MoveNext());
  EXPECT_EQ(first.Current().key, "b");
  ASSERT_TRUE(second.MoveNext());
  EXPECT_EQ(second.Current().key, "a");
  EXPECT_FALSE(first.MoveNext());
  // Asking again after the end is allowed and gives false again.
  EXPECT_FALSE(first.MoveNext());
  // A walk only goes forward; to start over, call walk() again.
  EXPECT_THROW(second.Reset(), NotSupportedError);
}

TEST(TranslatorEntry, EqualityAndHashUseTheKeyAlone) {
  const TranslatorEntry a("abc", "xyz");
  const TranslatorEntry b("abc", "uvw");
  const TranslatorEntry c("Abc", "xyz");
  EXPECT_EQ(a, b);
  // Equal entries must have equal hashes, or the set below could hold both a and b.
  EXPECT_EQ(std::hash<TranslatorEntry>{}(a), std::hash<TranslatorEntry>{}(b));
  EXPECT_NE(a, c);
  const std::unordered_set<TranslatorEntry> set = {a, b, c};
  // a and b share the key abc, and the later of them is not inserted; c differs by case.
  EXPECT_EQ(set.size(), 2u);
}

TEST(TranslatorEntry, MissingKeyAndValueBecomeEmpty) {
  const TranslatorEntry entry(std::nullopt, std::nullopt);
  EXPECT_EQ(entry.key, "");
  EXPECT_EQ(entry.value, "");
}

TEST(TranslatorEntry, HasTranslationNeedsAVisibleCharacter) {
  // White space is judged by whole UTF-8 characters, well beyond ASCII. Bytes that do not form a
  // valid character count as visible, even \xC0\xA0, which a lax decoder would read as a space.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"", false},
      {"   \t\t ", false},
      {"\n\r\v\f", false},
      {"\xC2\x85\xC2\xA0\xE1\x9A\x80", false},                      // U+0085, U+00A0, U+1680
      {"\xE2\x80\x80\xE2\x80\x8A\xE2\x80\xA8\xE2\x80\xA9", false},  // U+2000, U+200A, U+2028, U+2029
      {"\xE2\x80\xAF\xE2\x81\x9F\xE3\x80\x80", false},              // U+202F, U+205F, U+3000
      {"x", true},
      {"  x  ", true},
      {"\xE2\x80\x8B", true},      // U+200B zero width space is not white space
      {"\xC3\xA9", true},          // é
      {"\xFF", true},              // a stray byte
      {"\xC0\xA0", true},          // an overlong form of U+0020 is not a space
      {"\xE2\x80", true},          // a sequence cut short
      {"\xED\xA0\x80", true},      // an encoded surrogate
  };
  for (const auto& [value, expected] : cases)
    EXPECT_EQ(TranslatorEntry("k", value).HasTranslation(), expected) << testing::PrintToString(value);
}

}  // namespace
