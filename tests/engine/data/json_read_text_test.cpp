// Reading the text of JSON files: the quick reader and the library's parser give the same
// document, with the same kinds of numbers, and the same problems, whichever of them reads a text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/json_quick.h"
#include "engine/data/json_file.h"

namespace {

using engine::data::Json;
using engine::data::parseJsonText;
using engine::data::detail::parseJsonTextByLibrary;
using engine::data::detail::parseJsonTextQuickly;

// What the quick reader takes (true) and where it leaves the text to the library (false).
struct Case {
  // The whole document, byte for byte as a file would hold it.
  std::string text;
  bool quick;
};

// Reads each text three ways. The quick reader must take just the texts marked true,
// parseJsonText() must end as the library does on all of them, and a document read quickly must be
// identical to the library's.
TEST(JsonReadText, TheQuickReaderAgreesWithTheLibraryWhereverItReadsAText) {
  // The integer rows sit on the limits of 64 bits: 18446744073709551615 is the largest unsigned
  // value and -9223372036854775808 the smallest signed one. One step past either is no longer an
  // integer of that size, so the quick reader leaves it to the library. 1e308 still fits a double
  // and 1e400 does not.
  const std::vector<Case> cases = {
      // Documents of every kind of value.
      {R"({"name": "Box", "position": [0, 0.5, -2], "active": true, "tag": null, "x": false})",
       true},
      {"[]", true},
      {"{}", true},
      {"[[], {}, [[]], {\"a\": {}}]", true},
      {"0", true},
      {"-0", true},
      {"-0.0", true},
      {"\"text\"", true},
      {"true", true},
      {" \t\r\n null \n", true},
      // Numbers at the edges of their kinds.
      {"[18446744073709551615, -9223372036854775808]", true},
      {"[18446744073709551616]", false},
      {"[-9223372036854775809]", false},
      {"[1e5, 1E+5, 1e-5, 2.5e0, 0.1, 123456789.123456789, 1e308, 4.9e-324]", true},
      {"[1e-400]", false},
      {"[1e400]", false},
      {"[-1e400]", false},
      {"[01]", false},
      {"[1.]", false},
      {"[.5]", false},
      {"[1e]", false},
      {"[-]", false},
      {"[+1]", false},
      {"[1.5e+]", false},
      {"[0x10]", false},
      // Strings: escapes, UTF-8 and what either refuses.
      {R"(["a\"b\\c\/d\b\f\n\r\t"])", true},
      {R"(["\u00e9"])", false},
      {R"(["\ud83d\ude00"])", false},
      {R"(["\ud800"])", false},
      {R"(["\q"])", false},
      {"[\"caf\xC3\xA9 \xE2\x80\x94 \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF\"]", true},
      {"[\"\xC0\xAF\"]", false},
      {"[\"\xED\xA0\x80\"]", false},
      {"[\"\xF4\x90\x80\x80\"]", false},
      {"[\"\xE2\x80\"]", false},
      {"[\"\x80\"]", false},
      {"[\"tab\there\"]", false},
      {"[\"\x7F\"]", true},
      {"[\"open", false},
      {"\xEF\xBB\xBF{\"bom\": 1}", true},
      {"\xEF\xBB{}", false},
      // Repeated keys, at the top and deep down.
      {R"({"a": 1, "b": 2, "a": 3})", true},
      {R"({"objects": [{"name": "x", "fields": {"k": 1, "k": [2]}}, {"name": "y"}]})", true},
      {R"({"a": 1, "a": 2, "a": )", false},
      // Syntax errors of every sort.
      {"", false},
      {" ", false},
      {"{", false},
      {"}", false},
      {"[1,]", false},
      {"[1 2]", false},
      {"{\"a\" 1}", false},
      {"{\"a\": 1,}", false},
      {"{a: 1}", false},
      {"[tru]", false},
      {"[nul]", false},
      {"truex", false},
      {"{} {}", false},
      {"[1] x", false},
      {"// comment\n{}", false},
      {"{\"a\": [1, {\"b\": ]}}", false},
      {"[\"\\", false},
      {"\"\x01\"", false}};
  for (const Case& c : cases) {
    // One fresh list for each reader and text, so that a problem from one cannot pass for
    // another's.
    std::vector<std::string> quickProblems, libraryProblems, problems;
    const auto quick = parseJsonTextQuickly(c.text, quickProblems);
    const auto library = parseJsonTextByLibrary(c.text, libraryProblems);
    const auto read = parseJsonText(c.text, problems);
    EXPECT_EQ(quick.has_value(), c.quick) << c.text;
    // Measured against the library, not against `c.quick`: a text the quick reader leaves alone
    // may still give a document.
    EXPECT_EQ(read.has_value(), library.has_value()) << c.text;
    EXPECT_EQ(problems, libraryProblems) << c.text;
    if (!quick) {
      // A reader that gives up must take its findings with it. In `{"a": 1, "a": 2, "a": ` the key
      // repeats before the text breaks off; a problem kept from that attempt would stand beside
      // those of the library's own reading.
      EXPECT_TRUE(quickProblems.empty()) << c.text;
      continue;
    }
    ASSERT_TRUE(library) << c.text;
    // A plain == is not enough here: the library counts 1 and 1.0 as equal, and the kind of number
    // must match too.
    EXPECT_TRUE(engine::detail::identicalJson(*quick, *library)) << c.text << "\n"
                                                                 << quick->dump() << "\n"
                                                                 << library->dump();
    EXPECT_EQ(quickProblems, libraryProblems) << c.text;
  }
}

TEST(JsonReadText, NumbersKeepTheirKinds) {
  std::vector<std::string> problems;
  const auto document = parseJsonText("[3, -3, 3.0, 18446744073709551615, 1e2]", problems);
  ASSERT_TRUE(document);
  EXPECT_TRUE(problems.empty());
  const Json& a = *document;
  EXPECT_TRUE(a[0].is_number_unsigned());
  // is_number_integer() is also true for unsigned numbers, so the second half is what tells -3
  // from 3.
  EXPECT_TRUE(a[1].is_number_integer() && !a[1].is_number_unsigned());
  EXPECT_TRUE(a[2].is_number_float());
  // Shows that the value never went through a double, which cannot hold it and would round it to
  // the next power of two.
  EXPECT_EQ(a[3].get<std::uint64_t>(), 18446744073709551615ULL);
  // The exponent makes it a float, although 1e2 is a whole number.
  EXPECT_TRUE(a[4].is_number_float());
  EXPECT_EQ(a[4].get<double>(), 100.0);
}

TEST(JsonReadText, ARepeatedKeyIsNamedWithItsPlaceAndTheLaterValueStands) {
  std::vector<std::string> problems;
  const auto document = parseJsonText(
      R"({"objects": [{"name": "a"}, {"name": "b", "tag": "x", "tag": "y"}]})", problems);
  ASSERT_TRUE(document);
  EXPECT_EQ(problems, std::vector<std::string>{
                          R"(the key "tag" appears twice in the object at /objects/1; keep one)"});
  EXPECT_EQ((*document)["objects"][1]["tag"], "y");
  // "name" and "tag": the repeated key replaces its value and adds no second member.
  EXPECT_EQ((*document)["objects"][1].size(), 2u);
}

// Both readers build with one document builder; the documents are the library's own, as its
// parse() makes them, key order and all, also where a key comes twice at any depth.
TEST(JsonReadText, TheDocumentIsWhatTheLibraryItselfWouldMake) {
  struct Text {
    std::string text;
    // One entry for each repeat after the first use, so a key given three times is listed twice.
    std::vector<std::string> problems;
  };
  const std::vector<Text> texts = {
      {R"({"b": 1, "a": [1, [2, [3, {}]], {"z": [], "y": {"x": null}}], "c": "d"})", {}},
      {R"([{"k": [1, 2], "k": 3}, 4])",
       {R"(the key "k" appears twice in the object at /0; keep one)"}},
      {R"({"a": [{}, {"b": {"c": 1, "d": 2, "c": {"e": [5]}}}], "b": 0})",
       {R"(the key "c" appears twice in the object at /a/1/b; keep one)"}},
      {R"({"x": 1, "y": 2, "x": 3, "x": [4]})",
       {R"(the key "x" appears twice in the object at /; keep one)",
        R"(the key "x" appears twice in the object at /; keep one)"}},
  };
  for (const Text& t : texts) {
    // The two readers share a signature, so one loop holds both to the same expectations.
    for (auto* read : {&parseJsonTextQuickly, &parseJsonTextByLibrary}) {
      std::vector<std::string> problems;
      const auto document = read(t.text, problems);
      ASSERT_TRUE(document) << t.text;
      // parse() accepts repeated keys without a word and keeps the last value; that is why the
      // problems are compared with the table and not with the library.
      const Json expected = Json::parse(t.text);
      EXPECT_TRUE(engine::detail::identicalJson(*document, expected)) << t.text << "\n"
                                                                      << document->dump() << "\n"
                                                                      << expected.dump();
      EXPECT_EQ(problems, t.problems) << t.text;
    }
  }
}

}  // namespace
