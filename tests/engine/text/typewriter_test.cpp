// The typewriter: what is shown after each typed character of lines with and without markup.
#include "engine/text/typewriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/utf8.h"

namespace {

using engine::text::MarkupReader;
using engine::text::Token;
using engine::text::Typewriter;

// What is shown after each step, then after finish().
std::vector<std::string> typeOut(std::string_view line, bool markup = true) {
  Typewriter typist(line, markup);
  // The same string is passed to show() at each step, so show() meets its own earlier output
  // there, as it would with a caller that keeps one text on screen.
  std::string shown;
  std::vector<std::string> steps;
  while (typist.advance()) {
    typist.show(shown);
    steps.push_back(shown);
    // The step has just been stored, so the number of steps equals the number of characters typed.
    EXPECT_EQ(typist.typed(), steps.size());
  }
  // Once the line is used up, advance() must go on returning false.
  EXPECT_FALSE(typist.advance());
  // finish() can still change the text after the last character: it brings in trailing tags and
  // drops closing tags that were added only for the display. "<b>ab" shows as "<b>ab</b>" while
  // typing and as "<b>ab" when finished.
  typist.finish();
  typist.show(shown);
  steps.push_back(shown);
  return steps;
}

TEST(TextTypewriter, TagsAppearWholeWithTheNextCharacterAndOpenRunsAreClosed) {
  using Steps = std::vector<std::string>;
  // Each list has one entry more than the line has characters, the extra one being the finished
  // text. It often repeats the entry before it, and a line without characters has it alone.
  const struct {
    const char* what;
    std::string line;
    bool markup;
    Steps steps;  // after each character, then finished
  } cases[] = {
      {"plain text by code points", "a\xC3\xA9\xE2\x98\x95", true,
       {"a", "a\xC3\xA9", "a\xC3\xA9\xE2\x98\x95", "a\xC3\xA9\xE2\x98\x95"}},
      {"a coloured word", "<color=red>ab</color> c", true,
       {"<color=red>a</color>", "<color=red>ab</color>", "<color=red>ab</color> ",
        "<color=red>ab</color> c", "<color=red>ab</color> c"}},
      {"nested runs close innermost first", "<b><i>x</i>y</b>", true,
       {"<b><i>x</i></b>", "<b><i>x</i>y</b>", "<b><i>x</i>y</b>"}},
      {"the original spelling stays", "<COLOR=#F00>a</COLOR>", true,
       {"<COLOR=#F00>a</color>", "<COLOR=#F00>a</COLOR>"}},
      {"a line break comes with the next character", "a<br>b", true, {"a", "a<br>b", "a<br>b"}},
      {"tags after the last character come at the end", "a<br></b>", true, {"a", "a<br></b>"}},
      {"a line of tags only has no characters", "<b></b><br>", true, {"<b></b><br>"}},
      {"an empty line", "", true, {""}},
      {"a run the line never closes is closed while typing", "<b>ab", true,
       {"<b>a</b>", "<b>ab</b>", "<b>ab"}},
      {"a closing tag that closes nothing", "a</i>b", true, {"a", "a</i>b", "a</i>b"}},
      {"brackets that are not tags are characters", "<color>x", true,
       {"<", "<c", "<co", "<col", "<colo", "<color", "<color>", "<color>x", "<color>x"}},
      {"without markup tags are characters", "<b>x", false, {"<", "<b", "<b>", "<b>x", "<b>x"}},
      {"malformed bytes are one character each", "a\xFF\xC3", true,
       {"a", "a\xFF", "a\xFF\xC3", "a\xFF\xC3"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(typeOut(c.line, c.markup), c.steps);
  }
}

// The visible characters of a text and whether all its runs are closed.
struct Read {
  std::string visible;
  bool balanced = true;
};
// Reads markup strictly, using a stack of open kinds: a closing tag must match the innermost open
// run. Kinds for which opensRun() is false, such as a line break, leave the stack alone.
Read readMarkup(std::string_view text) {
  Read r;
  std::vector<engine::text::TagKind> open;
  MarkupReader reader(text);
  for (Token t; reader.next(t);) {
    if (t.kind == Token::Kind::Text) {
      r.visible += t.text;
    } else if (t.tag.closing) {
      if (open.empty() || open.back() != t.tag.kind) r.balanced = false;
      // The stack is popped even on a mismatch, since the result is already marked unbalanced, and
      // the empty check keeps pop_back() valid.
      if (!open.empty()) open.pop_back();
    } else if (engine::text::opensRun(t.tag.kind)) {
      open.push_back(t.tag.kind);
    }
  }
  // Runs still open at the end also make the text unbalanced.
  r.balanced = r.balanced && open.empty();
  return r;
}

TEST(TextTypewriter, EveryStepIsBalancedMarkupShowingTheCharactersTypedSoFar) {
  const std::string lines[] = {
      "Tahan <color=#FFC860>F</color> untuk <b>menyalakan <i>senter</i></b>, lalu<br>lari!",
      "<size=30><b>BESAR</b></size> dan <alpha=#80>pudar \xE2\x80\xA6</alpha>",
      "<mark=#ffff0080><sub>1</sub><sup>2</sup></mark> < 3 > <u><s>ok</s></u>",
  };
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    const std::string visible = readMarkup(line).visible;
    // Tags are already stripped from this text, so the offsets count shown bytes only. The
    // ellipsis in the second line is one character of three bytes and moves the boundary by 3 at
    // once.
    std::vector<std::size_t> boundaries;  // visible bytes after each character
    for (std::size_t at = 0; at < visible.size();) {
      at += engine::text::characterLength(visible, at);
      boundaries.push_back(at);
    }
    const std::vector<std::string> steps = typeOut(line);
    // This has to stop the test on failure, because the loop below uses the step number as an
    // index into the boundaries. The extra step is the finished text.
    ASSERT_EQ(steps.size(), boundaries.size() + 1);
    // The last step is left out because finish() shows the line exactly as written, which is
    // compared on its own below.
    for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
      const Read shown = readMarkup(steps[i]);
      EXPECT_TRUE(shown.balanced) << steps[i];
      EXPECT_EQ(shown.visible, visible.substr(0, boundaries[i])) << steps[i];
    }
    EXPECT_EQ(steps.back(), line);
  }
}

// show() may not assume that the string still holds what it wrote last time. The string is
// replaced by unrelated text before one call and emptied before another, and both times the full
// text must come back.
TEST(TextTypewriter, AShownTextChangedMeanwhileIsWrittenAgainWhole) {
  const std::string line = "<b>abc</b>";
  Typewriter typist(line, true);
  std::string shown;
  ASSERT_TRUE(typist.advance());
  typist.show(shown);
  shown = "something else entirely";
  ASSERT_TRUE(typist.advance());
  typist.show(shown);
  EXPECT_EQ(shown, "<b>ab</b>");
  shown.clear();
  typist.finish();
  typist.show(shown);
  EXPECT_EQ(shown, line);
}

}  // namespace
