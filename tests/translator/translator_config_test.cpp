/*
 * Checks which type and path pairs a TranslatorConfig accepts when it is built, and the exact
 * message each broken rule raises. The table-driven cases go through failure(), which builds a
 * configuration of one pair and returns the exception's text. The constructor also checks the
 * marked static members of the whole member model, so a type with a faulty one is registered in a
 * child process, which reports its message over stderr.
 */
#include "translator/translator_config.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <stdexcept>

#include "tests/translator/fixtures.h"
#include "translator/translate_attribute.h"

namespace {

using AdTranslator::TranslateAttribute;
using AdTranslator::TranslatorConfig;
using engine::reflect::Type;
using engine::reflect::typeOf;
using namespace translator_test;

// The message of the error that building a configuration of one pair raises; "" when it passes.
std::string failure(const Type* type, std::optional<std::string> path) {
  try {
    // The constructor does the checking, so building the object is the whole trial and the object
    // is dropped at once.
    TranslatorConfig config({{type, std::move(path)}});
    return "";
  } catch (const std::exception& e) {
    return e.what();
  }
}

TEST(TranslatorConfig, PairsLikeTheShippedOnesPass) {
  const std::vector<TranslatorConfig::Pair> pairs = {
      {&typeOf<PlainLabel>(), "text"},
      {&typeOf<RichLabel>(), "text"},
      {&typeOf<Story>(), "textString"},
      {&typeOf<DialogFixture>(), "localizedDialogs.[Iter].localized"},
  };
  std::vector<TranslatorConfig::Pair> mine = pairs;
  const TranslatorConfig config(mine);
  // Emptying the caller's vector shows that the configuration holds pairs of its own:
  // Type2TokenPath must still give all four, in their order.
  mine.clear();
  EXPECT_EQ(config.Type2TokenPath(), pairs);
}

TEST(TranslatorConfig, EachRuleFailsWithItsMessage) {
  struct Case {
    const Type* type;
    // A missing path and a blank one are different values here, though both give the same message
    // for a type that is not itself a text.
    std::optional<std::string> path;
    std::string message;
  };
  // Each row breaks one rule. A blank segment is reported with the full path, as in
  // "localizedDialogs..localized", whose middle segment is empty. The last three rows resolve
  // without trouble but end at something that is not a text: a dialog line, a number and a number
  // in a list.
  const std::vector<Case> cases = {
      {nullptr, "text", "非法参数"},
      {&typeOf<PlainLabel>(), "", "非法类型"},
      {&typeOf<PlainLabel>(), std::nullopt, "非法类型"},
      {&typeOf<PlainLabel>(), " \t", "非法类型"},
      {&typeOf<DialogFixture>(), "localizedDialogs..localized", "非法路径:localizedDialogs..localized"},
      {&typeOf<DialogFixture>(), "localizedDialogs. .localized", "非法路径:localizedDialogs. .localized"},
      {&typeOf<Story>(), "textString.", "非法路径:textString."},
      {&typeOf<BrokenArrayHolder>(), "items.[Iter]", "错误的数组类型"},
      {&typeOf<Story>(), "textString.[Iter]", "不支持多个类型"},
      {&typeOf<Story>(), "title", "不可读写的property"},
      {&typeOf<Story>(), "ring", "不合规范的使用 :void ring()"},
      {&typeOf<DialogFixture>(), "localizedDialogs.[Iter]", "不合规范的 localizedDialogs.[Iter]"},
      {&typeOf<Story>(), "count", "不合规范的 count"},
      {&typeOf<Story>(), "numbers.[Iter]", "不合规范的 numbers.[Iter]"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(failure(c.type, c.path), c.message) << c.path.value_or("(missing)");
}

TEST(TranslatorConfig, PathsThatEndAtATextPass) {
  // A path may be empty or missing when the type is itself a text, as the walk then ends where it
  // starts. For [Iter] the element type decides.
  const std::vector<std::pair<const Type*, std::optional<std::string>>> cases = {
      {&typeOf<std::string>(), ""},
      {&typeOf<std::string>(), std::nullopt},
      {&typeOf<Story>(), "names.[Iter]"},
      {&typeOf<Story>(), "lines.[Iter]"},
      {&typeOf<Story>(), "table.[Iter]"},  // a map's first type argument is its key type
      {&typeOf<RichLabel>(), "text"},
  };
  for (const auto& [type, path] : cases) EXPECT_EQ(failure(type, path), "") << path.value_or("(missing)");
}

TEST(TranslatorConfig, AnUnknownMemberFailsWithMemberNotFound) {
  try {
    TranslatorConfig config({{&typeOf<DialogFixture>(), "localizedDialogs.[Iter].localised"}});
    // Reached only when the constructor did not throw; the catch below then has nothing to handle.
    FAIL() << "an unknown member passed";
  } catch (const engine::reflect::MemberNotFound& e) {
    // The error carries the one segment that failed, not the whole path.
    EXPECT_EQ(e.memberName(), "localised");
  }
}

TEST(TranslatorConfig, TheFirstFailingPairEndsTheChecks) {
  EXPECT_THROW(
      {
        try {
          // The second pair has no type and stops the checks, so the third, which alone would fail
          // with "不合规范的 count", does not get its message out.
          TranslatorConfig config({{&typeOf<PlainLabel>(), "text"}, {nullptr, "x"}, {&typeOf<Story>(), "count"}});
        } catch (const std::runtime_error& e) {
          EXPECT_STREQ(e.what(), "非法参数");
          // Thrown again so that EXPECT_THROW, which wraps this block, still sees the exception.
          throw;
        }
      },
      std::runtime_error);
}

// Marked static members are found through the whole member model, so a faulty one makes every
// configuration fail. Each case registers its faulty type in a child process of its own.
struct FaultyStatics {
  static int number;
  // Registered below without a setter, which makes it a property that can be read but not written.
  static std::string text() { return "teks"; }
  static void notify() {}
};
// The registration takes the member's address, so it needs this definition outside the class.
int FaultyStatics::number = 0;

// Registers the faulty type and builds a configuration in a child process, so the parent's member
// model stays as it was and the same type name can be registered again by the next case. The child
// exits with 0 whether or not the check failed; the text on stderr decides. The square brackets
// around the message make the substring match cover all of it.
void expectMarkedMemberFailure(const std::function<void()>& registerFaulty, const std::string& message) {
  EXPECT_EXIT(
      {
        registerFaulty();
        std::string got = "(passed)";
        try {
          // With no pairs given, only the marked static members are left to fail.
          TranslatorConfig config({});
        } catch (const std::exception& e) {
          got = e.what();
        }
        std::fprintf(stderr, "message=[%s]\n", got.c_str());
        std::fflush(stderr);
        std::_Exit(0);
      },
      testing::ExitedWithCode(0), testing::HasSubstr("message=[" + message + "]"));
}

// The cases fail for different reasons: a constant and a property without a setter cannot be
// written, a method is no place for a text, and a number is no text.
TEST(TranslatorConfigDeathTest, FaultyMarkedStaticMembersFail) {
  using engine::reflect::Class;
  // Without an argument the attribute is built with no path, so the marked member itself must be
  // the text.
  const auto mark = [](const char* path = nullptr) {
    return path ? std::make_shared<TranslateAttribute>(path) : std::make_shared<TranslateAttribute>();
  };
  expectMarkedMemberFailure([&] { Class<FaultyStatics>("FaultyStatics").constant("k", std::string("x")).mark(mark()); },
                            "不可读写的field :string k");
  expectMarkedMemberFailure(
      [&] { Class<FaultyStatics>("FaultyStatics").staticProperty<std::string>("t", &FaultyStatics::text, nullptr).mark(mark()); },
      "不可读写的property :string t");
  expectMarkedMemberFailure(
      [&] { Class<FaultyStatics>("FaultyStatics").staticMethod("notify", &FaultyStatics::notify).mark(mark()); },
      "不合规范的使用 :void notify()");
  expectMarkedMemberFailure(
      [&] { Class<FaultyStatics>("FaultyStatics").staticField("number", &FaultyStatics::number).mark(mark()); },
      "非法类型");
  // With a path the check goes on into the member's type, and int has no member to find.
  expectMarkedMemberFailure(
      [&] { Class<FaultyStatics>("FaultyStatics").staticField("number", &FaultyStatics::number).mark(mark("value")); },
      "member not found: int has no member named \"value\"");
  // The statics the test binary itself registers pass.
  expectMarkedMemberFailure([] {}, "(passed)");
}

}  // namespace
