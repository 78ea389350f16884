/*
 * Checks the container that gives one text or value a uniform read and write, whether it sits
 * behind a field, a property, a static member or a pair of functions. A container is built from a
 * source and a token, from a member alone, or from a source with a getter and a setter. The tests
 * then read and write through it and compare with the object itself. Construction reports a bad
 * source or name by throwing, while later reads and writes log their errors and carry on.
 */
#include "translator/gs_container.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/log.h"
#include "tests/translator/fixtures.h"

namespace {

using AdTranslator::GSContainer;
using AdTranslator::GSType;
using engine::reflect::Value;
using engine::reflect::typeOf;
using translator_test::MarkedStatics;
using translator_test::PlainLabel;
using translator_test::RichLabel;
using translator_test::Story;

TEST(GSContainer, ReadsAndWritesAFieldInPlace) {
  Story story;
  story.textString = "alarm bunyi";
  // The source is a reference to story, not a copy, which is why the write further down shows up
  // in story.textString.
  const GSContainer container(Value::ref(&story), "textString");
  EXPECT_EQ(container.Type(), GSType::Reflect);
  EXPECT_EQ(container.Token(), "textString");
  ASSERT_NE(container.Info(), nullptr);
  EXPECT_EQ(container.Info()->name(), "textString");

  std::string text;
  EXPECT_TRUE(container.TryGet(text));
  EXPECT_EQ(text, "alarm bunyi");
  container.SetValue(Value::of("the alarm rings"));
  EXPECT_EQ(story.textString, "the alarm rings");
}

TEST(GSContainer, ReadsAndWritesThroughAPropertysCode) {
  PlainLabel label;
  label.setText("Mulai");
  // The setup above also goes through setText, so the counter restarts at zero and the single
  // write counted below belongs to SetValue.
  label.writes = 0;
  const GSContainer container(Value::ref(&label), "text");
  container.SetValue(Value::of("Start"));
  EXPECT_EQ(label.writes, 1);
  std::optional<std::string> text;
  EXPECT_TRUE(container.TryGet(text));
  EXPECT_EQ(text, "Start");
  // One TryGet runs the property's getter once; a second read inside it would repeat whatever the
  // getter does.
  EXPECT_EQ(label.reads, 1);
}

TEST(GSContainer, ReadsAndWritesAStaticMember) {
  // Statics are shared by the whole test program, so they are reset before use and again at the
  // end, to keep this test independent of the others.
  MarkedStatics::reset();
  const GSContainer byName(&typeOf<MarkedStatics>(), "title");
  EXPECT_TRUE(byName.Source().missing());
  byName.SetValue(Value::of("notice"));
  EXPECT_EQ(MarkedStatics::title, "notice");

  // Built from the member alone, the container takes its token from the member's name, and a
  // static member needs no source object to be read.
  const GSContainer byMember(*byName.Info());
  EXPECT_EQ(byMember.Token(), "title");
  EXPECT_EQ(byMember.GetValue(), Value::of("notice"));
  MarkedStatics::reset();
}

TEST(GSContainer, ReadsAndWritesThroughAGetterAndSetter) {
  std::vector<std::string> words = {"satu", "dua"};
  int gets = 0;
  const GSContainer container(
      Value::ref(&words),
      [&gets](const Value& source) {
        // The container hands its source back to the function, so the lambda reaches the list
        // through that argument and captures only the counter.
        ++gets;
        return Value::of(source.as<std::vector<std::string>>()->at(1));
      },
      [](const Value& source, const Value& value) { source.as<std::vector<std::string>>()->at(1) = *value.text(); },
      "words[1]");
  EXPECT_EQ(container.Type(), GSType::GS);
  EXPECT_FALSE(container.Token().has_value());
  EXPECT_EQ(container.Info(), nullptr);
  EXPECT_EQ(container.GetValue(), Value::of("dua"));
  // The count is 1 after construction and one GetValue, so building the container does not call
  // the getter.
  EXPECT_EQ(gets, 1);
  container.SetValue(Value::of("two"));
  EXPECT_EQ(words, (std::vector<std::string>{"satu", "two"}));
}

// A method's name is found, so construction succeeds. Reading then gives a missing value and
// writing does nothing, both without a log line, unlike the write to a read-only property tested
// below.
TEST(GSContainer, AMethodIsNeitherReadNorWritten) {
  Story story;
  engine::log::Capture log;
  const GSContainer container(Value::ref(&story), "ring");
  EXPECT_TRUE(container.GetValue().missing());
  container.SetValue(Value::of("x"));
  EXPECT_TRUE(log.entries().empty());
}

TEST(GSContainer, TryGetOfATextFailsOnAnythingElse) {
  Story story;
  story.count = 3;
  // The cases are a text that was never set, a number, and a member that is not a single text.
  for (const char* token : {"textString", "count", "names"}) {
    std::string text = "previous";
    std::optional<std::string> maybe = "previous";
    const GSContainer container(Value::ref(&story), token);
    EXPECT_FALSE(container.TryGet(text)) << token;
    // A failed TryGet still overwrites its output: "previous" becomes an empty string here and a
    // missing text in the optional form, so callers cannot keep a default in the variable.
    EXPECT_EQ(text, "") << token;
    EXPECT_FALSE(container.TryGet(maybe)) << token;
    EXPECT_EQ(maybe, std::nullopt) << token;
  }
  int count = 0;
  // The type of the output variable decides what counts as success: the same "count" that fails as
  // a text reads as 3 into an int.
  EXPECT_TRUE(GSContainer(Value::ref(&story), "count").TryGet(count));
  EXPECT_EQ(count, 3);
}

// Each failed call writes exactly one info line in the fixed format and changes nothing.
TEST(GSContainer, ReadAndWriteErrorsAreLoggedOnce) {
  Story story;
  story.textString = "tetap";
  RichLabel label;
  label.setText("teks");
  // While this flag is set, both the read and the write of the label's text raise an error.
  label.broken = true;
  std::vector<std::string> words = {"satu"};
  auto throwing = [](const Value&) -> Value { throw std::runtime_error("getter broke"); };
  // An int carries no message, so the log line for this setter ends in "unknown error".
  auto refusing = [](const Value&, const Value&) { throw 42; };
  const GSContainer function(Value::ref(&words), throwing, refusing, "words[0]");

  struct Case {
    const char* name;
    std::function<void()> call;
    std::string line;
  };
  // A line names the source's type, then the member with its type or the label given to the
  // functions, then the error after a line break. For the throwing getter these are "string[]",
  // "words[0]" and "getter broke". In the last case there is no source, so the line starts with a
  // space.
  const std::vector<Case> cases = {
      {"field write of a number",
       [&] { GSContainer(Value::ref(&story), "textString").SetValue(Value::of(5)); },
       "Story 调用 string textString 的 SetValue 时发生以下错误:\ncannot convert int to string"},
      {"property read raising a standard error",
       [&] { EXPECT_TRUE(GSContainer(Value::ref(&label), "text").GetValue().missing()); },
       "RichLabel 调用 string text 的 GetValue 时发生以下错误:\nmarkup not parsed"},
      {"property write raising",
       [&] { GSContainer(Value::ref(&label), "text").SetValue(Value::of("x")); },
       "RichLabel 调用 string text 的 SetValue 时发生以下错误:\nlabel is locked"},
      {"read-only property write",
       [&] { GSContainer(Value::ref(&story), "title").SetValue(Value::of("x")); },
       "Story 调用 string title 的 SetValue 时发生以下错误:\nmember string title of Story cannot be written"},
      {"getter raising",
       [&] { EXPECT_TRUE(function.GetValue().missing()); },
       "string[] 调用 getter : words[0] 时发生以下错误:\ngetter broke"},
      {"setter raising something that is not an exception",
       [&] { function.SetValue(Value::of("x")); },
       "string[] 调用 setter : words[0] 时发生以下错误:\nunknown error"},
      {"instance member through a member container without object",
       [&] { GSContainer(*typeOf<Story>().instanceLookup("count").front()).GetValue(); },
       " 调用 int count 的 GetValue 时发生以下错误:\nno object for a member of Story"},
  };
  for (const Case& c : cases) {
    // A fresh capture for each case makes the count of one entry cover this call only.
    engine::log::Capture log;
    c.call();
    ASSERT_EQ(log.entries().size(), 1u) << c.name;
    EXPECT_EQ(log.entries()[0].level, engine::log::Level::Info) << c.name;
    EXPECT_EQ(log.entries()[0].message, c.line) << c.name;
  }
  EXPECT_EQ(story.textString, "tetap");
  EXPECT_EQ(words, std::vector<std::string>{"satu"});
  // Reading raises while the flag is set, so it is cleared before checking that the refused write
  // left the text alone.
  label.broken = false;
  EXPECT_EQ(label.getText(), "teks");
}

TEST(GSContainer, ConstructionFailsForAMissingSourceOrAnUnknownName) {
  Story story;
  EXPECT_THROW(GSContainer(Value(), "textString"), engine::reflect::MissingObject);
  // Names are matched with their case: "textstring" does not find textString.
  EXPECT_THROW(GSContainer(Value::ref(&story), "textstring"), engine::reflect::MemberNotFound);
  // Static lookup does not see instance members, and instance lookup does not see statics.
  EXPECT_THROW(GSContainer(&typeOf<Story>(), "textString"), engine::reflect::MemberNotFound);
  MarkedStatics statics;
  EXPECT_THROW(GSContainer(Value::ref(&statics), "title"), engine::reflect::MemberNotFound);
  // The cast selects the constructor that takes a type; a null type fails like a missing object,
  // not like an unknown name.
  EXPECT_THROW(GSContainer(static_cast<const engine::reflect::Type*>(nullptr), "title"),
               engine::reflect::MissingObject);
}

TEST(GSContainer, ToStringNamesSourceTokenAndMember) {
  Story story;
  std::vector<std::string> words;
  EXPECT_EQ(GSContainer(Value::ref(&story), "textString").ToString(),
            "Source: Story, Token: textString, Info: string textString");
  EXPECT_EQ(GSContainer(&typeOf<MarkedStatics>(), "notices").ToString(),
            "Source: , Token: notices, Info: string[] notices");
  // Null functions are accepted at construction and ToString does not call them. Token and member
  // stay blank, since this kind of container has neither.
  EXPECT_EQ(GSContainer(Value::ref(&words), nullptr, nullptr).ToString(), "Source: string[], Token: , Info: ");
}

}  // namespace
