/*
 * Checks how text becomes positioned glyph quads. Each test builds a request, lays it out with the
 * default font and inspects the quads: their number shows what was drawn, their atlas coordinates
 * which glyph, and their colours and bounds the styling and placement. The y axis points up, so a
 * block's top lies at the rectangle's largest y. The parsing of colour tags is also tested
 * directly.
 */
#include <gtest/gtest.h>

#include "engine/render/font.h"
#include "engine/render/text_layout.h"

namespace {

using namespace engine::render;

// Loaded on the first call and then shared by the tests. The error text is declared first because
// loading writes to it.
const Font& font() {
  static std::string error;
  static std::optional<Font> f = Font::load(Font::defaultPath(), error);
  if (!f) ADD_FAILURE() << error;
  return *f;
}

std::vector<GlyphQuad> lay(TextRequest r) {
  std::vector<GlyphQuad> out;
  layoutText(font(), r, out);
  return out;
}

TextRequest request(std::string_view text, bool rich = true) {
  TextRequest r;
  r.text = text;
  r.rich = rich;
  r.size = 20;
  r.rect = {{100, 100}, {400, 200}};
  return r;
}

TEST(RenderText, MarkupIsReadNotDrawn) {
  struct Case {
    const char* text;
    bool rich;
    std::size_t glyphs;
  };
  // Markup drawn as written counts each character: <color=red> is 11, ab 2 and </color> 8,
  // together 21. The <br> draws nothing, and neither does the space in the last case, so its six
  // characters give five quads.
  for (Case c : {Case{"<color=red>ab</color>", true, 2}, Case{"<color=red>ab</color>", false, 21},
                 Case{"<b>a</b><size=30>b</size><br>c", true, 3}, Case{"a<unknown>b", true, 11},
                 Case{"<color=>a", true, 9},  // a colour tag needs its value: drawn as written
                 Case{"caf\xC3\xA9 \xE2\x80\xA6", true, 5}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(lay(request(c.text, c.rich)).size(), c.glyphs);
  }
}

// Each byte that begins no well-formed sequence draws as one replacement ('?' in this atlas): an
// overlong slash is not a slash, and no byte is skipped or merged with the next character.
TEST(RenderText, MalformedUtf8DrawsOneReplacementPerByte) {
  // Their atlas positions serve as marks: replacements must match the question mark, and must not
  // match the slash that the overlong C0 AF would otherwise decode to.
  const auto question = lay(request("?"));
  const auto slash = lay(request("/"));
  ASSERT_EQ(question.size(), 1u);
  ASSERT_EQ(slash.size(), 1u);
  struct Case {
    const char* text;
    std::size_t glyphs, replaced;  // replacements are glyphs 1..replaced, after the 'a'
  };
  // The literals are split before "b" because a hex escape takes in each hex digit that follows, b
  // included. In the third case, E2 98 is a cut-off sequence: two replacements, with the b kept,
  // make four glyphs.
  for (Case c : {Case{"a\xC0\xAF" "b", 4, 2}, Case{"a\xED\xA0\x80", 4, 3},
                 Case{"a\xE2\x98" "b", 4, 2}, Case{"a\x80", 2, 1}}) {
    SCOPED_TRACE(c.text);
    const auto g = lay(request(c.text));
    // Stops here on a wrong count, so that the loop below cannot index past the end.
    ASSERT_EQ(g.size(), c.glyphs);
    for (std::size_t i = 1; i <= c.replaced; ++i) {
      EXPECT_EQ(g[i].uvMin, question[0].uvMin) << "glyph " << i;
      EXPECT_NE(g[i].uvMin, slash[0].uvMin) << "glyph " << i;
    }
  }
}

TEST(RenderText, ColourAlphaAndSizeTagsStyleTheirRuns) {
  TextRequest r = request("a<color=#00FF00>b<size=40>b</size></color><alpha=#80>d</alpha>e");
  r.color = {1, 1, 1, 0.5f};
  auto g = lay(r);
  ASSERT_EQ(g.size(), 5u);
  EXPECT_EQ(g[0].color, engine::Color(1, 1, 1, 0.5f));
  EXPECT_EQ(g[1].color, engine::Color(0, 1, 0, 0.5f));  // the label's alpha still counts
  EXPECT_EQ(g[2].color, engine::Color(0, 1, 0, 0.5f));
  // The tag's alpha multiplies the label's own: 0x80 is 128, so 0.5 * 128 / 255 is about 0.25.
  EXPECT_NEAR(g[3].color.a, 0.5f * 128 / 255, 1e-4f);
  EXPECT_EQ(g[4].color, engine::Color(1, 1, 1, 0.5f));
  const float small = g[1].max.y - g[1].min.y, big = g[2].max.y - g[2].min.y;
  EXPECT_NEAR(big / small, 2.0f, 0.25f);  // the same letter at twice the size
  engine::Color named;
  // Colour names ignore case but must match in full, so "reddish" fails. The short form has one
  // hex digit per channel, so the final 8 in #F008 means 8/15; five digits fit no form.
  EXPECT_TRUE(parseColorTag("Red", named));
  EXPECT_EQ(named, engine::Color(1, 0, 0));
  EXPECT_TRUE(parseColorTag("#F008", named));
  EXPECT_NEAR(named.a, 8 / 15.0f, 1e-5f);
  EXPECT_FALSE(parseColorTag("#12345", named));
  EXPECT_FALSE(parseColorTag("reddish", named));
}

TEST(RenderText, WrapsAtSpacesAndStaysInsideItsRectangle) {
  TextRequest r = request("Nak, kamu sudah bangun? Cepat turun, makanannya sudah dingin...");
  r.rect = {{50, 50}, {200, 300}};
  auto g = lay(r);
  float lowest = 1e9f, highest = -1e9f;
  for (const auto& q : g) {
    EXPECT_GE(q.min.x, r.rect.min.x - 1);
    EXPECT_LE(q.max.x, r.rect.max().x + 1);
    lowest = std::min(lowest, q.min.y);
    highest = std::max(highest, q.max.y);
  }
  EXPECT_LE(highest, r.rect.max().y + 1);
  // At size 20 this asks for more than 60 units of height, which a single line would not reach.
  EXPECT_GT(highest - lowest, 3 * r.size);  // several lines
  // The same request without wrapping must run well past the right edge, which shows that wrapping
  // kept it inside before.
  r.wordWrap = false;
  float right = 0;
  for (const auto& q : lay(r)) right = std::max(right, q.max.x);
  EXPECT_GT(right, r.rect.max().x + 100);  // one long line
}

TEST(RenderText, AlignmentPlacesTheBlock) {
  struct Case {
    engine::ui::TextAlignment alignment;
    float expectCentreX, expectCentreY;  // of the glyphs' bounds, as fractions of the rect
  };
  for (Case c : {Case{engine::ui::TextAlignment::MiddleCenter, 0.5f, 0.5f},
                 Case{engine::ui::TextAlignment::LowerRight, -1, -1}, Case{engine::ui::TextAlignment::UpperLeft, -1, -1}}) {
    TextRequest r = request("Halo");
    r.alignment = c.alignment;
    auto g = lay(r);
    ASSERT_EQ(g.size(), 4u);
    // The text is one line laid from left to right, so the first and last quads give its
    // horizontal bounds; the vertical ones need each quad, as letters differ in height.
    const float x0 = g.front().min.x, x1 = g.back().max.x;
    float y0 = 1e9f, y1 = -1e9f;
    for (const auto& q : g) y0 = std::min(y0, q.min.y), y1 = std::max(y1, q.max.y);
    if (c.alignment == engine::ui::TextAlignment::MiddleCenter) {
      EXPECT_NEAR((x0 + x1) / 2, r.rect.center().x, 2);
      EXPECT_NEAR((y0 + y1) / 2, r.rect.center().y, 4);
    } else if (c.alignment == engine::ui::TextAlignment::LowerRight) {
      EXPECT_NEAR(x1, r.rect.max().x, 3);
      // The lowest glyph edge must lie within 12 units (0.6 * 20) of the bottom, which leaves room
      // for descenders.
      EXPECT_LT(y0 - r.rect.min.y, r.size * 0.6f);
    } else {
      EXPECT_NEAR(x0, r.rect.min.x, 3);
      EXPECT_LT(r.rect.max().y - y1, r.size * 0.6f);
    }
  }
}

}  // namespace
