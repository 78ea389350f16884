/*
 * Checks the handle through which a dialog line's text is fetched step by step. The handle runs
 * its producer at the first step or read, keeps the result, and runs it again only after a Reset.
 * The first test drives a bare handle with a counting producer; the later ones take handles from a
 * line and change its text in between, to show when the line is read.
 */
#include "translator/localized_string.h"

#include <gtest/gtest.h>

#include "engine/reflect/reflect.h"

namespace {

using AdTranslator::AsyncOperationHandle;
using AdTranslator::LocalizedString;
using engine::reflect::Value;
using Text = std::optional<std::string>;

// Steps a handle whose producer returns "v1", "v2", ... and counts its calls. Each step is one
// operation and what it must give: 'M' MoveNext, 'R' Result, 'C' Current, 'X' Reset.
struct Step {
  char operation;
  std::string expected;  // "true"/"false" for M, the text for R and C, "" for X
};

TEST(AsyncOperationHandle, ComputesOnceBetweenResets) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
    int producerCalls;
  };
  // In "reset recomputes" the first step makes "v1", Reset drops it, and Result makes "v2". That
  // read also completes the handle, so the next step gives false after two calls in all. Resetting
  // a fresh handle costs no call, as nothing was computed yet.
  const std::vector<Case> cases = {
      {"steps of a fresh handle", {{'M', "true"}, {'M', "false"}, {'M', "false"}}, 1},
      {"result before any step", {{'R', "v1"}, {'M', "false"}}, 1},
      {"current before any step", {{'C', "v1"}, {'M', "false"}}, 1},
      {"repeated reads", {{'R', "v1"}, {'C', "v1"}, {'R', "v1"}, {'C', "v1"}}, 1},
      {"reset recomputes", {{'M', "true"}, {'X', ""}, {'R', "v2"}, {'M', "false"}}, 2},
      {"reset then step", {{'R', "v1"}, {'X', ""}, {'M', "true"}, {'M', "false"}, {'C', "v2"}}, 2},
      {"reset of a fresh handle", {{'X', ""}, {'M', "true"}, {'R', "v1"}}, 1},
  };
  for (const Case& c : cases) {
    int calls = 0;
    AsyncOperationHandle<Text> handle([&calls] { return "v" + std::to_string(++calls); });
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      const Step& step = c.steps[i];
      // Reset yields nothing, so this stays empty and matches the "" expected for 'X'.
      std::string got;
      switch (step.operation) {
        case 'M':
          got = handle.MoveNext() ? "true" : "false";
          break;
        case 'R':
          got = handle.Result().value_or("(missing)");
          break;
        case 'C':
          got = handle.Current().toString();
          break;
        case 'X':
          handle.Reset();
          break;
      }
      EXPECT_EQ(got, step.expected) << c.name << ", step " << i;
    }
    EXPECT_EQ(calls, c.producerCalls) << c.name;
  }
}

TEST(LocalizedString, TheHandleReadsTheLineWhenFirstStepped) {
  LocalizedString line{"lama"};
  auto handle = line.GetLocalizedStringAsync();
  // The text changes after the handle was made and before its first step; getting "baru" shows
  // that the handle refers to the line and holds no early copy.
  line.localized = "baru";
  EXPECT_TRUE(handle.MoveNext());
  EXPECT_EQ(handle.Result(), "baru");

  line.localized = "lebih baru";
  // The handle is complete, so the step gives false and the newer text stays unseen until Reset.
  EXPECT_FALSE(handle.MoveNext());
  EXPECT_EQ(handle.Result(), "baru");
  EXPECT_EQ(handle.Current(), Value::of("baru"));
  handle.Reset();
  EXPECT_EQ(handle.Result(), "lebih baru");
  handle.Reset();
  EXPECT_TRUE(handle.MoveNext());
  EXPECT_FALSE(handle.MoveNext());
}

TEST(LocalizedString, HandlesOfOneLineAreIndependent) {
  LocalizedString line{"satu"};
  auto first = line.GetLocalizedStringAsync();
  EXPECT_TRUE(first.MoveNext());
  line.localized = "dua";
  auto second = line.GetLocalizedStringAsync();
  EXPECT_TRUE(second.MoveNext());
  // The first handle keeps "satu" although the line has changed and a second handle has read
  // "dua".
  EXPECT_EQ(first.Result(), "satu");
  EXPECT_EQ(second.Result(), "dua");
}

TEST(LocalizedString, AMissingLineGivesAMissingResult) {
  LocalizedString line;
  auto handle = line.GetLocalizedStringAsync();
  EXPECT_EQ(handle.Result(), std::nullopt);
  EXPECT_TRUE(handle.Current().missing());
  LocalizedString other;
  auto stepped = other.GetLocalizedStringAsync();
  // A missing text is still a finished result: the first step gives true and the next false, so
  // completion cannot be judged by whether a text is present.
  EXPECT_TRUE(stepped.MoveNext());
  EXPECT_FALSE(stepped.MoveNext());
  EXPECT_EQ(stepped.Result(), std::nullopt);
}

TEST(LocalizedString, IsInTheMemberModelWithItsTextField) {
  const engine::reflect::Type& type = engine::reflect::typeOf<LocalizedString>();
  EXPECT_EQ(type.name(), "LocalizedString");
  EXPECT_TRUE(type.isOwn());
  LocalizedString line{"halo"};
  const engine::reflect::Member& field = type.instanceMember("localized");
  EXPECT_TRUE(field.valueType()->isText());
  // Writing a missing value clears the optional text instead of failing or storing an empty
  // string.
  field.write(Value::ref(&line), Value());
  EXPECT_EQ(line.localized, std::nullopt);
}

}  // namespace
