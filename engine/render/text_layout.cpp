/*
 * Turns marked-up text into positioned glyph quads in three steps. Tags are first flattened into a
 * list of characters that each carry their own size and colour, the list is then cut into lines at
 * newlines and at the width, and the lines are last placed in the rectangle from the top down,
 * with y rising upwards. The working lists are thread_local and cleared on entry, so they keep
 * their capacity between calls and threads do not share them.
 */
#include "engine/render/text_layout.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "engine/render/font.h"
#include "engine/text/markup.h"
#include "engine/text/utf8.h"

namespace engine::render {

namespace {

// Gives -1 for anything but a hex digit. The cast to unsigned char matters because tolower is
// undefined for negative values, which bytes above 127 can be.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

struct Styled {
  std::uint32_t cp;
  float size;
  Color color;
};

// Style stacks without allocation once grown; a closing tag pops its kind, an unmatched one is
// ignored.
struct StyleStack {
  // These hold the values to return to, not the current ones, which live in layoutText's locals.
  std::vector<Color> colors;
  std::vector<float> alphas;
  std::vector<float> sizes;
};

// With base 20 and current 30, "150%" gives 30, "+4" gives 34 and "12px" gives 12. Percentages are
// of the base, so nested ones do not compound. Text that does not parse leaves ok false and
// returns the current size.
float parseSize(std::string_view v, float current, float base, bool& ok) {
  ok = false;
  if (v.empty()) return current;
  bool relative = v.front() == '+' || v.front() == '-';
  bool percent = v.back() == '%';
  if (percent) v.remove_suffix(1);
  if (v.size() > 2 && v.substr(v.size() - 2) == "px") v.remove_suffix(2);
  // from_chars takes a minus sign but not a plus, so only the plus is removed; a minus stays and
  // makes n negative.
  if (v.front() == '+') v.remove_prefix(1);
  float n = 0;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
  if (ec != std::errc() || end != v.data() + v.size()) return current;
  ok = true;
  if (percent) return std::max(0.0f, base * n / 100);
  // The factor is 1 for a base of 1 or more. Below that the step shrinks with it: at base 0.5,
  // "+4" adds 2.
  if (relative) return std::max(0.0f, current + n * (base / std::max(1.0f, base)));
  return std::max(0.0f, n);
}

}  // namespace

bool parseColorTag(std::string_view v, Color& out) {
  if (!v.empty() && v.front() == '#') {
    v.remove_prefix(1);
    int d[8];
    // The index test comes first, so a long value is refused before it can write past d.
    for (std::size_t i = 0; i < v.size(); ++i)
      if (i >= 8 || (d[i] = hexDigit(v[i])) < 0) return false;
    // One digit covers the full range: "#f80" gives 1, 8/15 and 0, the same as "#ff8800".
    if (v.size() == 3 || v.size() == 4) {
      out = {d[0] / 15.0f, d[1] / 15.0f, d[2] / 15.0f, v.size() == 4 ? d[3] / 15.0f : 1.0f};
      return true;
    }
    if (v.size() == 6 || v.size() == 8) {
      out = {(d[0] * 16 + d[1]) / 255.0f, (d[2] * 16 + d[3]) / 255.0f, (d[4] * 16 + d[5]) / 255.0f,
             v.size() == 8 ? (d[6] * 16 + d[7]) / 255.0f : 1.0f};
      return true;
    }
    return false;
  }
  static const struct {
    std::string_view name;
    Color color;
  } names[] = {{"red", {1, 0, 0}},          {"green", {0, 0.5f, 0}},  {"blue", {0, 0, 1}},
               {"white", {1, 1, 1}},        {"black", {0, 0, 0}},     {"yellow", {1, 0.92f, 0.016f}},
               {"orange", {1, 0.65f, 0}},   {"purple", {0.63f, 0.13f, 0.94f}}, {"grey", {0.5f, 0.5f, 0.5f}},
               {"gray", {0.5f, 0.5f, 0.5f}}, {"cyan", {0, 1, 1}},     {"magenta", {1, 0, 1}},
               {"brown", {0.65f, 0.16f, 0.16f}}, {"lightblue", {0.68f, 0.85f, 0.9f}}};
  for (const auto& n : names)
    if (equalsNoCase(n.name, v)) {
      out = n.color;
      return true;
    }
  return false;
}

// Quads are appended to out, which is not cleared. The returned size is that of the measured
// block, which may exceed the rectangle, as nothing is clipped.
glm::vec2 layoutText(const Font& font, const TextRequest& r, std::vector<GlyphQuad>& out) {
  thread_local std::vector<Styled> chars;
  thread_local StyleStack stack;
  chars.clear();
  stack.colors.clear();
  stack.alphas.clear();
  stack.sizes.clear();
  Color color = r.color;
  float alpha = 1;
  float size = r.size;
  text::MarkupReader reader(r.text, r.rich);
  for (text::Token token; reader.next(token);) {
    if (token.kind == text::Token::Kind::Text) {
      const std::string_view run = token.text;
      Color c = color;
      c.a *= alpha;
      for (std::size_t i = 0; i < run.size();) {
        const char32_t cp = text::decode(run, i);
        if (cp != '\r') chars.push_back({cp, size, c});
      }
      continue;
    }
    const text::Tag& tag = token.tag;
    switch (tag.kind) {
      case text::TagKind::Break:
        // A break tag becomes a newline character, so the line pass has a single case to handle.
        if (!tag.closing) chars.push_back({'\n', size, color});
        break;
      case text::TagKind::Color:
        if (tag.closing) {
          if (!stack.colors.empty()) color = stack.colors.back(), stack.colors.pop_back();
        } else if (Color c; parseColorTag(tag.value, c)) {
          stack.colors.push_back(color);
          // The tag's alpha scales the request's own, not that of an enclosing colour tag: 0.5
          // with "#ff000080" gives about 0.25.
          color = {c.r, c.g, c.b, r.color.a * c.a};
        }
        break;
      case text::TagKind::Alpha:
        if (tag.closing) {
          if (!stack.alphas.empty()) alpha = stack.alphas.back(), stack.alphas.pop_back();
        } else if (tag.value.size() == 3 && tag.value[0] == '#' && hexDigit(tag.value[1]) >= 0 &&
                   hexDigit(tag.value[2]) >= 0) {
          stack.alphas.push_back(alpha);
          // A nested alpha replaces the outer one until it closes; "#80" means 128/255, about 0.5.
          alpha = (hexDigit(tag.value[1]) * 16 + hexDigit(tag.value[2])) / 255.0f;
        }
        break;
      case text::TagKind::Size:
        if (tag.closing) {
          if (!stack.sizes.empty()) size = stack.sizes.back(), stack.sizes.pop_back();
        } else {
          bool ok = false;
          const float s = parseSize(tag.value, size, r.size, ok);
          if (ok) {
            stack.sizes.push_back(size);
            size = s;
          }
        }
        break;
      default:  // read, so hidden, but not drawn differently
        break;
    }
  }

  const float scaleOf1 = 1.0f / Font::bakedSize;
  const float width = r.rect.size.x;
  // First pass: break into lines (index ranges), measuring each.
  struct Line {
    std::size_t begin, end;
    float width, height, ascent;
  };
  thread_local std::vector<Line> lines;
  lines.clear();
  std::size_t begin = 0;
  // The test includes chars.size() so that empty text still yields one line, and "a\n" yields a
  // second, empty one. The last line sets next one past that to end the loop.
  while (begin <= chars.size()) {
    float x = 0, maxSize = 0;
    std::size_t lastSpace = std::string::npos;
    std::size_t i = begin;
    std::size_t end = chars.size(), next = chars.size() + 1;
    for (; i < chars.size(); ++i) {
      const Styled& s = chars[i];
      if (s.cp == '\n') {
        end = i;
        next = i + 1;
        break;
      }
      float adv = font.glyph(s.cp).advance * s.size * scaleOf1;
      // The 0.01 absorbs rounding. Requiring i > begin puts at least one character on a line,
      // without which a rectangle narrower than a glyph would loop forever. Spaces may hang over
      // the edge.
      if (r.wordWrap && x + adv > width + 0.01f && i > begin && s.cp != ' ') {
        if (lastSpace != std::string::npos) {
          // The space at the break belongs to neither line: "one two" cut at index 3 resumes at 4.
          // With no space to use, the word is split before the character that did not fit.
          end = lastSpace;
          next = lastSpace + 1;
        } else {
          end = i;
          next = i;
        }
        break;
      }
      if (s.cp == ' ') lastSpace = i;
      x += adv;
      maxSize = std::max(maxSize, s.size);
    }
    if (i == chars.size()) {
      end = chars.size();
      next = chars.size() + 1;
    }
    float w = 0;
    float lineSize = 0;
    for (std::size_t k = begin; k < end; ++k) {
      w += font.glyph(chars[k].cp).advance * chars[k].size * scaleOf1;
      lineSize = std::max(lineSize, chars[k].size);
    }
    // Trailing spaces do not count for alignment.
    for (std::size_t k = end; k > begin && chars[k - 1].cp == ' '; --k)
      w -= font.glyph(' ').advance * chars[k - 1].size * scaleOf1;
    // An empty line takes its height from the newline that ends it, or from the size in force at
    // the end of the text.
    if (lineSize == 0) lineSize = begin < chars.size() ? chars[begin].size : size;
    lines.push_back({begin, end, w, font.lineHeight() * lineSize * scaleOf1, font.ascent() * lineSize * scaleOf1});
    begin = next;
  }

  float blockHeight = 0, blockWidth = 0;
  for (const Line& l : lines) {
    blockHeight += l.height;
    blockWidth = std::max(blockWidth, l.width);
  }
  const int a = static_cast<int>(r.alignment);
  // Alignment counts row by row, so 5 is column 2, row 1: right, middle.
  const int column = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
  float top = r.rect.max().y;
  // A block 40 high in a rectangle from y 100 to 200 starts at 170 and ends at 130, leaving 30 on
  // both sides.
  if (row == 1) top = r.rect.min.y + (r.rect.size.y + blockHeight) / 2;
  if (row == 2) top = r.rect.min.y + blockHeight;
  float y = top;
  for (const Line& l : lines) {
    // The ascent comes from the line's largest size, so mixed sizes share one baseline.
    float baseline = y - l.ascent;
    float x = r.rect.min.x;
    if (column == 1) x += (width - l.width) / 2;
    if (column == 2) x += width - l.width;
    for (std::size_t k = l.begin; k < l.end; ++k) {
      const Styled& s = chars[k];
      const Glyph& g = font.glyph(s.cp);
      const float k1 = s.size * scaleOf1;
      if (s.cp != ' ' && g.x1 > g.x0 && s.color.a > 0)
        out.push_back({{x + g.x0 * k1, baseline - g.y1 * k1}, {x + g.x1 * k1, baseline - g.y0 * k1}, {g.s0, g.t0}, {g.s1, g.t1}, s.color});
      // The pen moves on even when no quad was made, so spaces and fully transparent characters
      // keep their room.
      x += g.advance * k1;
    }
    y -= l.height;
  }
  return {blockWidth, blockHeight};
}

}  // namespace engine::render
