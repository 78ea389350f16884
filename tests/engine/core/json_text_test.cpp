// The one parse behind the engine's JSON files: the quick reader builds what the library's own
// parser builds (with the same kinds of numbers) wherever it reads a text, and leaves the rest to
// that parser, whose messages stand.
#include "engine/core/json_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/json_quick.h"

namespace {

struct Case {
  std::string text;
  bool quick;  // the quick reader takes it
};

const std::vector<Case> cases = {
    {R"({"maps": [{"name": "Player", "actions": [{"name": "Move", "type": "Value"}]}], "n": -2.5e-3})",
     true},
    {R"({"b": 1, "a": 2, "b": 3})", true},  // the later value, where the first stood
    {"[0, -0, 18446744073709551615, -9223372036854775808, 1e308, 0.5]", true},
    {"\xEF\xBB\xBF[\"caf\xC3\xA9\", \"\\n\\t\\\"\"]", true},
    {"[18446744073709551616]", false},
    {"[1e400]", false},
    {"[\"\\u00e9\"]", false},
    {"[\"\xC3\"]", false},
    {"{\"a\": }", false},
    {"[1,]", false},
    {"", false},
    {"{} x", false},
};

template <class J>
void readsAsTheLibrary() {
  for (const Case& c : cases) {
    engine::detail::PlainJsonDocument<J> built;
    const bool quick =
        engine::detail::QuickJsonReader<J, engine::detail::PlainJsonDocument<J>>(c.text, built)
            .read();
    EXPECT_EQ(quick, c.quick) << c.text;
    std::string error, libraryError;
    const std::optional<J> read = engine::parseJson<J>(c.text, error);
    // A callback keeps the quick reader out: the library's parser reads it.
    const std::optional<J> library = engine::parseJson<J>(
        c.text, libraryError, [](int, typename J::parse_event_t, J&) { return true; });
    ASSERT_EQ(read.has_value(), library.has_value()) << c.text;
    EXPECT_EQ(error, libraryError) << c.text;
    if (!read) continue;
    EXPECT_TRUE(engine::detail::identicalJson(*read, *library)) << c.text << "\n"
                                                                << read->dump() << "\n"
                                                                << library->dump();
    if (quick) {
      EXPECT_TRUE(engine::detail::identicalJson(built.document, *library)) << c.text;
    }
  }
}

TEST(JsonTextRead, TheQuickReaderBuildsWhatTheLibraryBuilds) {
  readsAsTheLibrary<nlohmann::json>();
  readsAsTheLibrary<nlohmann::ordered_json>();
}

TEST(JsonTextRead, AFailedReadSaysWhereInTheLibrarysWords) {
  std::string error;
  EXPECT_FALSE(engine::parseJson("{\n  \"a\": 1,\n}", error));
  EXPECT_EQ(
      error,
      "parse error at line 3, column 1: syntax error while parsing object key - unexpected '}'; "
      "expected string literal");
  EXPECT_FALSE(engine::parseJson("[1e400]", error));
  EXPECT_EQ(error,
            "parse error at line 1, column 2: the number 1e400 is too big (a number of a file lies "
            "within about 1.8e308 either way)");
}

}  // namespace
