// The markup reader: which brackets are tags, and how a text splits into runs and tags.
#include "engine/text/markup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::text::MarkupReader;
using engine::text::Tag;
using engine::text::TagKind;
using engine::text::Token;

// Each row gives readTag a byte offset, so a tag may start inside a longer text. An accepted tag
// reports its name in lower case, while its value keeps its spelling and loses only its quotes:
// "<COLOR=Red>" gives "color" and "Red", "<size='30'>" gives 30 without quotes.
TEST(TextMarkup, TagsOfTheTableAreReadAndEverythingElseIsText) {
  const struct {
    const char* text;
    std::size_t at;
    bool isTag;
    TagKind kind;
    const char* name;
    const char* value;
    bool closing;
  } cases[] = {
      {"<b>", 0, true, TagKind::Bold, "b", "", false},
      {"</b>", 0, true, TagKind::Bold, "b", "", true},
      {"<COLOR=Red>", 0, true, TagKind::Color, "color", "Red", false},
      {"<size='30'>", 0, true, TagKind::Size, "size", "30", false},
      {"<font=\"Mono Bold\">", 0, true, TagKind::Font, "font", "Mono Bold", false},
      {"<alpha=#80>", 0, true, TagKind::Alpha, "alpha", "#80", false},
      {"<br>", 0, true, TagKind::Break, "br", "", false},
      {"a<sup>", 1, true, TagKind::Sup, "sup", "", false},
      {"<<b>", 1, true, TagKind::Bold, "b", "", false},
      {"<<b>", 0, false, {}, "", "", false},          // a '<' before the '>'
      {"<color>", 0, false, {}, "", "", false},       // colour needs a value
      {"<color=>", 0, false, {}, "", "", false},
      {"</color=red>", 0, false, {}, "", "", false},  // a closing tag takes none
      {"<unknown>", 0, false, {}, "", "", false},
      {"<b", 0, false, {}, "", "", false},
      {"< b>", 0, false, {}, "", "", false},
      {"<>", 0, false, {}, "", "", false},
      {"b>", 0, false, {}, "", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Tag tag;
    ASSERT_EQ(engine::text::readTag(c.text, c.at, tag), c.isTag);
    // A rejected row ends here, so the kind, name and value in those rows are fillers that nothing
    // compares.
    if (!c.isTag) continue;
    EXPECT_EQ(tag.kind, c.kind);
    EXPECT_EQ(tag.name, c.name);
    EXPECT_EQ(tag.value, c.value);
    EXPECT_EQ(tag.closing, c.closing);
    EXPECT_EQ(tag.offset, c.at);
    // Every accepted row ends with its tag, so the expected length is whatever follows the offset:
    // "a<sup>" has 6 bytes and starts at 1, which leaves 5.
    EXPECT_EQ(tag.length, std::string_view(c.text).size() - c.at);
    EXPECT_EQ(engine::text::tagName(tag.kind), tag.name);
  }
}

// A token as "text" or "<tag>" with its offset.
std::vector<std::string> tokens(std::string_view text, bool markup = true) {
  std::vector<std::string> out;
  MarkupReader reader(text, markup);
  // The end of the tokens read so far. Each token must start exactly there, which rules out gaps,
  // overlaps and reordering.
  std::size_t expectedOffset = 0;
  for (Token t; reader.next(t);) {
    EXPECT_EQ(t.offset, expectedOffset) << "tokens must cover the text in order";
    // An empty token would leave the offset unchanged, and a reader that kept returning one would
    // never finish the loop.
    EXPECT_GT(t.length, 0u);
    EXPECT_EQ(t.text, text.substr(t.offset, t.length));
    expectedOffset += t.length;
    out.push_back((t.kind == Token::Kind::Tag ? "tag " : "text ") + std::string(t.text));
  }
  // Together with the offset check this proves that no trailing bytes are dropped. It also holds
  // for an empty text, where the loop body never runs.
  EXPECT_EQ(expectedOffset, text.size());
  EXPECT_EQ(reader.position(), text.size());
  return out;
}

TEST(TextMarkup, AReaderSplitsATextIntoRunsAndTags) {
  using Tokens = std::vector<std::string>;
  EXPECT_EQ(tokens("a<color=red>b</color>c"),
            (Tokens{"text a", "tag <color=red>", "text b", "tag </color>", "text c"}));
  // A '<' that begins no tag still ends the text run before it and starts a new one, so "1 " and
  // "< 2 " are separate tokens. A lone '>' does not split, so " 3 > 2" stays whole.
  EXPECT_EQ(tokens("1 < 2 <b>x</b> 3 > 2"),
            (Tokens{"text 1 ", "text < 2 ", "tag <b>", "text x", "tag </b>", "text  3 > 2"}));
  EXPECT_EQ(tokens("<<b>>"), (Tokens{"text <", "tag <b>", "text >"}));
  EXPECT_EQ(tokens("open <b"), (Tokens{"text open ", "text <b"}));
  // With markup off the whole text is a single run, tags included.
  EXPECT_EQ(tokens("<b>x</b>", false), (Tokens{"text <b>x</b>"}));
  EXPECT_EQ(tokens(""), Tokens{});
}

TEST(TextMarkup, ManyStrayBracketsReadAsTheSameTextAsOneByOne) {
  // The reader remembers where the next '>' is; check that this never changes what is a tag.
  const std::string texts[] = {std::string(300, '<') + "b>" + std::string(300, '>'),
                               "<x><<b><i>y</i><<</b>>", "<b" + std::string(50, '<') + "<i>"};
  // In the first text only the last of the 300 '<' directly precedes "b>", so the sole tag is at
  // offset 299. In the third, the '<' that follow "<b" spoil it and only "<i>" at offset 52
  // counts.
  for (const std::string& text : texts) {
    std::vector<std::size_t> one, reader;
    // Asking at each byte afresh carries nothing from one question to the next, which makes it the
    // reference for the reader. The lists can match because a tag holds no second '<', so no
    // accepted tag starts inside another.
    for (std::size_t at = 0; at < text.size(); ++at)
      if (Tag t; engine::text::readTag(text, at, t)) one.push_back(at);
    MarkupReader r(text);
    for (Token t; r.next(t);)
      if (t.kind == Token::Kind::Tag) reader.push_back(t.offset);
    EXPECT_EQ(reader, one) << text;
  }
}

}  // namespace
