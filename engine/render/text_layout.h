// Lays a label's text out in its rectangle: lines, word wrap, alignment, and the colour, alpha
// and size tags of rich text (read by engine/text/markup.h). Pure CPU work; the renderer turns
// the result into quads.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "engine/ui/rectangle.h"
#include "engine/ui/text_graphic.h"

namespace engine::render {

class Font;

struct TextRequest {
  std::string_view text;
  bool rich = false;                  // read markup: colour, alpha, size and br style, the rest is hidden
  float size = 14;                    // pixels on the screen
  ui::TextAlignment alignment = ui::TextAlignment::UpperLeft;
  bool wordWrap = true;
  ui::Rect rect;                      // screen pixels, y up
  Color color{1, 1, 1, 1};            // the label's colour; tags replace its rgb, alpha multiplies
};

// One glyph on the screen: its box (pixels, y up) and atlas coordinates.
struct GlyphQuad {
  glm::vec2 min{0}, max{0};
  glm::vec2 uvMin{0}, uvMax{0};  // uvMin at the glyph's top left
  Color color;
};

// Appends the glyphs of `request` to `out` (spaces give none). Returns the laid-out size of the
// text block (widest line, sum of line heights) in pixels.
glm::vec2 layoutText(const Font& font, const TextRequest& request, std::vector<GlyphQuad>& out);

// A colour tag's value: "#RGB", "#RRGGBB", "#RRGGBBAA" or a colour name (red, green, blue,
// white, black, yellow, orange, purple, grey/gray, cyan, magenta, brown, lightblue). False when
// it is none of these.
bool parseColorTag(std::string_view value, Color& out);

}  // namespace engine::render
