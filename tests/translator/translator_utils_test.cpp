/*
 * Checks how TranslatorUtils turns an object, a type or the marked static members into a sequence
 * of containers, each standing for one place where a text can be read and written. The sequences
 * do their work while they are walked, so several tests change the data between packing and
 * walking, or during the walk. all() collects a walk and texts() reads each place, which lets a
 * test state order and content together. MarkedStatics is shared by the whole process, so tests
 * that change it reset it at the start and at the end.
 */
#include "translator/translator_utils.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "tests/translator/fixtures.h"

namespace {

using AdTranslator::GSContainer;
using AdTranslator::GSType;
using AdTranslator::LocalizedString;
using AdTranslator::NotSupportedError;
using AdTranslator::Sequence;
using AdTranslator::TranslatorUtils;
using engine::reflect::MemberNotFound;
using engine::reflect::Value;
using engine::reflect::typeOf;
using translator_test::DialogFixture;
using translator_test::DialogHolder;
using translator_test::MarkedStatics;
using translator_test::PlainLabel;
using translator_test::Story;

// An exception thrown during the walk passes through to the caller, which the tests for unknown
// members rely on.
std::vector<GSContainer> all(const Sequence<GSContainer>& sequence) {
  std::vector<GSContainer> out;
  for (const GSContainer& container : sequence) out.push_back(container);
  return out;
}

std::vector<std::optional<std::string>> texts(const std::vector<GSContainer>& containers) {
  std::vector<std::optional<std::string>> out;
  for (const GSContainer& c : containers) {
    // Declared inside the loop, so a place that gives no text cannot show the text of the one
    // before it.
    std::optional<std::string> text;
    c.TryGet(text);
    out.push_back(text);
  }
  return out;
}

DialogFixture threeLines() {
  DialogFixture dialog;
  dialog.localizedDialogs = {LocalizedString{"satu"}, LocalizedString{"dua"}, LocalizedString{"tiga"}};
  return dialog;
}

TEST(TranslatorPacking, ALastMemberIsThePlaceEvenWhenItHoldsNothing) {
  PlainLabel label;
  // A path of one segment needs no walking: the container is made of the object and the member's
  // name, and the member is left unread.
  const auto containers = all(TranslatorUtils::PackObject(Value::ref(&label), "text"));
  ASSERT_EQ(containers.size(), 1u);
  EXPECT_EQ(containers[0].Type(), GSType::Reflect);
  EXPECT_EQ(containers[0].Source().address(), &label);
  EXPECT_EQ(containers[0].Token(), "text");
  EXPECT_EQ(label.reads, 0);  // packing itself reads nothing at the place
}

TEST(TranslatorPacking, DialogLinesComeOutLastLineFirst) {
  DialogFixture dialog = threeLines();
  std::vector<const void*> sources;
  // Translate while walking: each container is used before the next one is made.
  for (const GSContainer& line : TranslatorUtils::PackObject(Value::ref(&dialog), "localizedDialogs.[Iter].localized")) {
    EXPECT_EQ(line.Type(), GSType::Reflect);
    EXPECT_EQ(line.Token(), "localized");
    sources.push_back(line.Source().address());
    std::string text;
    ASSERT_TRUE(line.TryGet(text));
    // Writes to the dialog in the middle of the walk, which must not disturb the lines still to
    // come.
    line.SetValue(Value::of(text + "!"));
  }
  // Object elements come out from the last index to the first, here 2, 1, 0. Text elements, tested
  // further down, come in index order.
  EXPECT_EQ(sources, (std::vector<const void*>{&dialog.localizedDialogs[2], &dialog.localizedDialogs[1],
                                               &dialog.localizedDialogs[0]}));
  EXPECT_EQ(dialog.localizedDialogs[0].localized, "satu!");
  EXPECT_EQ(dialog.localizedDialogs[2].localized, "tiga!");
}

TEST(TranslatorPacking, MissingArraysAndElementsYieldNothing) {
  const std::string path = "dialogs.[Iter].localized";
  std::vector<LocalizedString> lines = {LocalizedString{"satu"}, LocalizedString{"tiga"}};
  // The outer elements refer to entries of lines, so lines must not grow or go away while they are
  // in use. The middle element refers to nothing and is skipped.
  std::vector<Value> withGap = {Value::ref(&lines[0]), Value(), Value::ref(&lines[1])};
  DialogHolder holder;

  holder.dialogs = Value::ref(&withGap);
  EXPECT_EQ(texts(all(TranslatorUtils::PackObject(Value::ref(&holder), path))),
            (std::vector<std::optional<std::string>>{"tiga", "satu"}));
  holder.dialogs = Value();
  EXPECT_TRUE(all(TranslatorUtils::PackObject(Value::ref(&holder), path)).empty());
  // A missing root yields nothing either, and its path is not checked against a type.
  EXPECT_TRUE(all(TranslatorUtils::PackObject(Value(), "text")).empty());
}

TEST(TranslatorPacking, TextArrayElementsAreGetterSetterPlacesInIndexOrder) {
  Story story;
  story.names = {"satu", "dua", "tiga"};
  // A text in an array has no member to name, so each place is a getter and setter pair bound to
  // one index.
  const auto containers = all(TranslatorUtils::PackObject(Value::ref(&story), "names.[Iter]"));
  ASSERT_EQ(containers.size(), 3u);
  for (const GSContainer& c : containers) {
    EXPECT_EQ(c.Type(), GSType::GS);
    EXPECT_EQ(c.Source().address(), &story.names);  // the array itself, not the member
  }
  EXPECT_EQ(texts(containers), (std::vector<std::optional<std::string>>{"satu", "dua", "tiga"}));
  // The container made for index 1 writes to that element alone.
  containers[1].SetValue(Value::of("two"));
  EXPECT_EQ(story.names, (std::vector<std::string>{"satu", "two", "tiga"}));

  // The capture starts after the successful write, so the one message expected comes from the
  // failing one.
  engine::log::Capture log;
  // A number cannot become a text here. The setter's failure is logged and not thrown, and the
  // element keeps its old value.
  containers[1].SetValue(Value::of(2));
  EXPECT_EQ(story.names[1], "two");
  ASSERT_EQ(log.messages().size(), 1u);
  EXPECT_EQ(log.messages()[0], "string[] 调用 setter : string[][1] 时发生以下错误:\ncannot convert int to string");
}

TEST(TranslatorPacking, AListThatGrowsWhileWalkedYieldsItsNewElements) {
  Story story;
  story.lines = {"a", "b"};
  std::vector<std::string> seen;
  for (const GSContainer& c : TranslatorUtils::PackObject(Value::ref(&story), "lines.[Iter]")) {
    std::string text;
    ASSERT_TRUE(c.TryGet(text));
    seen.push_back(text);
    // Seeing a adds "a+" and seeing b adds "b+", which makes four. Without the limit each step
    // would add an element and the walk would not end.
    if (story.lines.size() < 4) story.lines.push_back(text + "+");
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "a+", "b+"}));
}

// None of these paths finds an array of texts or objects at its [Iter]. Unlike an unknown member
// this is no error: nothing is thrown and nothing is logged.
TEST(TranslatorPacking, ValuesOfTheWrongKindAtAnIterYieldNothingSilently) {
  Story story;
  story.numbers = {1, 2, 3};
  story.table = {{"k", "v"}};
  story.textString = "teks";
  engine::log::Capture log;
  for (const char* path : {"numbers.[Iter]", "table.[Iter]", "count.[Iter].x", "textString.[Iter]", "[Iter]",
                           "anything.[Iter].localized"}) {
    EXPECT_TRUE(all(TranslatorUtils::PackObject(Value::ref(&story), path)).empty()) << path;
  }
  EXPECT_TRUE(log.entries().empty());
}

TEST(TranslatorPacking, AnUnknownMemberEndsTheWalkWhenItIsReached) {
  DialogFixture dialog = threeLines();
  // Packing succeeds although the last segment is misspelt.
  const auto misspelt = TranslatorUtils::PackObject(Value::ref(&dialog), "localizedDialogs.[Iter].localised");
  auto walk = misspelt.walk();  // nothing is looked up before the walk reaches the segment
  try {
    walk.MoveNext();
    FAIL() << "the walk went on past an unknown member";
  } catch (const MemberNotFound& e) {
    EXPECT_EQ(e.memberName(), "localised");
  }
  // The exception finishes the walk, so it cannot be resumed with the next element.
  EXPECT_FALSE(walk.MoveNext());
  // A misspelt first segment fails in the same way, once all() starts walking.
  EXPECT_THROW(all(TranslatorUtils::PackObject(Value::ref(&dialog), "localizedDialog.[Iter].localized")),
               MemberNotFound);
}

// The member exists but its getter throws. The error goes to the log with the type, the member and
// the getter's message, and the walk ends as if the value were missing.
TEST(TranslatorPacking, AFailedReadInThePathIsLoggedAndYieldsNothing) {
  DialogHolder holder;
  engine::log::Capture log;
  EXPECT_TRUE(all(TranslatorUtils::PackObject(Value::ref(&holder), "brokenDialogs.[Iter].localized")).empty());
  EXPECT_EQ(log.messages(), (std::vector<std::string>{
                                "DialogHolder 调用 LocalizedString[] brokenDialogs 的 GetValue 时发生以下错误:\n"
                                "dialogs not loaded"}));
}

TEST(TranslatorPacking, PathValuesAreReadWhenTheWalkReachesThem) {
  std::vector<LocalizedString> before = {LocalizedString{"lama"}};
  std::vector<LocalizedString> after = {LocalizedString{"baru"}, LocalizedString{"juga"}};
  DialogHolder holder;
  holder.dialogs = Value::ref(&before);
  const auto places = TranslatorUtils::PackObject(Value::ref(&holder), "dialogs.[Iter].localized");
  // Replaced after packing and before walking: the texts come from the new list, so the member was
  // not read earlier.
  holder.dialogs = Value::ref(&after);
  EXPECT_EQ(texts(all(places)), (std::vector<std::optional<std::string>>{"juga", "baru"}));
}

TEST(TranslatorPacking, EachWalkStartsAfreshAndCannotBeRewound) {
  DialogFixture dialog = threeLines();
  const auto places = TranslatorUtils::PackObject(Value::ref(&dialog), "localizedDialogs.[Iter].localized");
  // The same sequence gives all three places twice, since each walk has a position of its own.
  EXPECT_EQ(all(places).size(), 3u);
  EXPECT_EQ(all(places).size(), 3u);
  auto walk = places.walk();
  ASSERT_TRUE(walk.MoveNext());
  EXPECT_THROW(walk.Reset(), NotSupportedError);
}

TEST(TranslatorPacking, PackTypeReadsTheStaticMemberAtOnce) {
  MarkedStatics::reset();
  // The first segment is read during the call and the rest of the path is walked from its value,
  // unlike PackObject, which reads nothing yet.
  const auto credits = TranslatorUtils::PackType(&typeOf<MarkedStatics>(), "credits.[Iter].localized");
  EXPECT_EQ(texts(all(credits)), (std::vector<std::optional<std::string>>{"penerbit", "pembuat"}));

  // One segment leaves the empty path: a present value has no member named "", a missing one
  // yields nothing.
  const auto title = TranslatorUtils::PackType(&typeOf<MarkedStatics>(), "title");
  try {
    all(title);
    FAIL() << "a present value walked with the empty path";
  } catch (const MemberNotFound& e) {
    EXPECT_EQ(e.memberName(), "");
  }
  EXPECT_TRUE(all(TranslatorUtils::PackType(&typeOf<MarkedStatics>(), "unmarked")).empty());

  // The first member is read during the call: its value then is what the walk starts from.
  MarkedStatics::title = "dulu";
  // The walk starts from "dulu" even though the member is emptied afterwards, so it fails on the
  // empty name. Had the member been read late, the walk would have yielded nothing.
  const auto early = TranslatorUtils::PackType(&typeOf<MarkedStatics>(), "title");
  MarkedStatics::title.reset();
  EXPECT_THROW(all(early), MemberNotFound);
  // The first member is looked up at once, so this throws from the call itself without a walk.
  EXPECT_THROW(TranslatorUtils::PackType(&typeOf<MarkedStatics>(), "nothing"), MemberNotFound);
  MarkedStatics::reset();
}

TEST(TranslatorPacking, PackAttributeYieldsTheMarkedStaticPlacesInModelOrder) {
  MarkedStatics::reset();
  const auto places = all(TranslatorUtils::PackAttribute());
  // One place for title, two for the notices and two for the credits; the unmarked member adds
  // none.
  ASSERT_EQ(places.size(), 5u);
  // title: the member itself.
  EXPECT_EQ(places[0].Type(), GSType::Reflect);
  EXPECT_EQ(places[0].Token(), "title");
  // A static member belongs to no object, so there is no source to point at.
  EXPECT_TRUE(places[0].Source().missing());
  // notices "[Iter]": each element, in index order.
  EXPECT_EQ(places[1].Type(), GSType::GS);
  EXPECT_EQ(places[2].Type(), GSType::GS);
  // credits "[Iter].localized": the lines, last first.
  EXPECT_EQ(places[3].Token(), "localized");
  EXPECT_EQ(texts(places), (std::vector<std::optional<std::string>>{"pemberitahuan", "satu", "dua", "penerbit",
                                                                   "pembuat"}));
  // Writing through each container must reach the static members themselves, which the checks
  // below read directly.
  for (const GSContainer& place : places) {
    std::string text;
    ASSERT_TRUE(place.TryGet(text));
    place.SetValue(Value::of("[" + text + "]"));
  }
  EXPECT_EQ(MarkedStatics::title, "[pemberitahuan]");
  EXPECT_EQ(MarkedStatics::notices, (std::vector<std::string>{"[satu]", "[dua]"}));
  EXPECT_EQ(MarkedStatics::credits[0].localized, "[pembuat]");
  EXPECT_FALSE(MarkedStatics::unmarked.has_value());
  MarkedStatics::reset();
}

// Leaving a walk inside an inner one (the notices' elements) must release both; the sanitizer
// build reports anything left behind.
TEST(TranslatorPacking, LeavingAWalkEarlyReleasesItsInnerWalks) {
  MarkedStatics::reset();
  const auto places = TranslatorUtils::PackAttribute();
  int seen = 0;
  for (const GSContainer& place : places) {
    (void)place;
    // The second place is the first notice, so the loop is left while the inner walk still has an
    // element to give.
    if (++seen == 2) break;
  }
  EXPECT_EQ(seen, 2);
  // This walk is left standing on the same place until the test ends, while a fresh one runs to
  // its end beside it.
  auto walk = places.walk();
  ASSERT_TRUE(walk.MoveNext());
  ASSERT_TRUE(walk.MoveNext());
  EXPECT_EQ(walk.Current().Type(), GSType::GS);
  EXPECT_EQ(texts(all(places)).size(), 5u);
}

TEST(TranslatorPacking, SplitPathKeepsEmptySegments) {
  // An empty path is one empty segment and not an empty list.
  EXPECT_EQ(TranslatorUtils::SplitPath(""), std::vector<std::string>{""});
  // Keeping the empty segments lets a caller tell "a..b." from "a.b".
  EXPECT_EQ(TranslatorUtils::SplitPath("a..b."), (std::vector<std::string>{"a", "", "b", ""}));
}

}  // namespace
