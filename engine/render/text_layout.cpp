#include "engine/render/text_layout.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "engine/render/font.h"

namespace engine::render {

namespace {

// Decodes one UTF-8 code point at text[i], advancing i; malformed bytes read as U+FFFD.
std::uint32_t decode(std::string_view text, std::size_t& i) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char c = byte(i);
  int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
  if (extra == 0) {
    ++i;
    return c;
  }
  if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) {
    ++i;
    return 0xFFFD;
  }
  std::uint32_t cp = c & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    unsigned char n = byte(i + static_cast<std::size_t>(k));
    if ((n & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (n & 0x3F);
  }
  i += static_cast<std::size_t>(extra) + 1;
  return cp;
}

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

// A markup tag at text[at] == '<' that rich text understands. The same tag names as the rich
// label's markup, so what is hidden here is exactly what the label strips.
struct Tag {
  std::string_view name, value;
  bool closing = false;
  std::size_t length = 0;
};
bool readTag(std::string_view text, std::size_t at, Tag& tag) {
  static constexpr std::string_view known[] = {"b", "i", "u", "s", "color", "size", "alpha",
                                               "mark", "sub", "sup", "font", "align", "br"};
  std::size_t close = text.find('>', at + 1);
  if (close == std::string_view::npos) return false;
  std::string_view inside = text.substr(at + 1, close - at - 1);
  if (inside.find('<') != std::string_view::npos) return false;
  tag.closing = !inside.empty() && inside.front() == '/';
  if (tag.closing) inside.remove_prefix(1);
  std::size_t eq = inside.find('=');
  std::string_view name = inside.substr(0, eq);
  const std::string_view* found = std::find_if(std::begin(known), std::end(known), [&](std::string_view k) { return equalsNoCase(k, name); });
  if (found == std::end(known)) return false;
  if (tag.closing && eq != std::string_view::npos) return false;
  std::string_view value = eq == std::string_view::npos ? std::string_view() : inside.substr(eq + 1);
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  tag.name = *found;
  if (!tag.closing && value.empty() &&
      (tag.name == "color" || tag.name == "size" || tag.name == "alpha" || tag.name == "mark" || tag.name == "font" ||
       tag.name == "align"))
    return false;
  tag.value = value;
  tag.length = close - at + 1;
  return true;
}

struct Styled {
  std::uint32_t cp;
  float size;
  Color color;
};

// Style stacks without allocation once grown; a closing tag pops its kind, an unmatched one is
// ignored.
struct StyleStack {
  std::vector<Color> colors;
  std::vector<float> alphas;
  std::vector<float> sizes;
};

float parseSize(std::string_view v, float current, float base, bool& ok) {
  ok = false;
  if (v.empty()) return current;
  bool relative = v.front() == '+' || v.front() == '-';
  bool percent = v.back() == '%';
  if (percent) v.remove_suffix(1);
  if (v.size() > 2 && v.substr(v.size() - 2) == "px") v.remove_suffix(2);
  if (v.front() == '+') v.remove_prefix(1);
  float n = 0;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
  if (ec != std::errc() || end != v.data() + v.size()) return current;
  ok = true;
  if (percent) return std::max(0.0f, base * n / 100);
  if (relative) return std::max(0.0f, current + n * (base / std::max(1.0f, base)));
  return std::max(0.0f, n);
}

}  // namespace

bool parseColorTag(std::string_view v, Color& out) {
  if (!v.empty() && v.front() == '#') {
    v.remove_prefix(1);
    int d[8];
    for (std::size_t i = 0; i < v.size(); ++i)
      if (i >= 8 || (d[i] = hexDigit(v[i])) < 0) return false;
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
  for (std::size_t i = 0; i < r.text.size();) {
    Tag tag;
    if (r.rich && r.text[i] == '<' && readTag(r.text, i, tag)) {
      i += tag.length;
      bool ok = true;
      if (tag.name == "br") {
        if (!tag.closing) chars.push_back({'\n', size, color});
      } else if (tag.name == "color") {
        if (tag.closing) {
          if (!stack.colors.empty()) color = stack.colors.back(), stack.colors.pop_back();
        } else {
          Color c;
          if (parseColorTag(tag.value, c)) {
            stack.colors.push_back(color);
            color = {c.r, c.g, c.b, r.color.a * c.a};
          }
        }
      } else if (tag.name == "alpha") {
        if (tag.closing) {
          if (!stack.alphas.empty()) alpha = stack.alphas.back(), stack.alphas.pop_back();
        } else if (tag.value.size() == 3 && tag.value[0] == '#' && hexDigit(tag.value[1]) >= 0 && hexDigit(tag.value[2]) >= 0) {
          stack.alphas.push_back(alpha);
          alpha = (hexDigit(tag.value[1]) * 16 + hexDigit(tag.value[2])) / 255.0f;
        }
      } else if (tag.name == "size") {
        if (tag.closing) {
          if (!stack.sizes.empty()) size = stack.sizes.back(), stack.sizes.pop_back();
        } else {
          float s = parseSize(tag.value, size, r.size, ok);
          if (ok) {
            stack.sizes.push_back(size);
            size = s;
          }
        }
      }
      continue;
    }
    std::uint32_t cp = decode(r.text, i);
    if (cp == '\r') continue;
    Color c = color;
    c.a *= alpha;
    chars.push_back({cp, size, c});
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
      if (r.wordWrap && x + adv > width + 0.01f && i > begin && s.cp != ' ') {
        if (lastSpace != std::string::npos) {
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
  const int column = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
  float top = r.rect.max().y;
  if (row == 1) top = r.rect.min.y + (r.rect.size.y + blockHeight) / 2;
  if (row == 2) top = r.rect.min.y + blockHeight;
  float y = top;
  for (const Line& l : lines) {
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
      x += g.advance * k1;
    }
    y -= l.height;
  }
  return {blockWidth, blockHeight};
}

}  // namespace engine::render
