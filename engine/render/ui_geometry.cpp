/*
 * Turns what the user interface pass reports into a flat list of triangles with texture batches.
 * build() walks the canvases and hands each graphic to the add function for its look, with its
 * rectangle already in screen pixels and its node's alpha passed along. Those functions work out
 * corners, texture coordinates and colour, then go through addQuad() or addRadial() to vertex().
 * Since vertex() alone appends to both lists, the batches cover the vertices in order and without
 * gaps.
 */
#include "engine/render/ui_geometry.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/render/font.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rich_label.h"
#include "engine/ui/ui_pass.h"

namespace engine::render {

namespace {

Color withAlpha(Color c, float alpha) {
  c.a *= alpha;
  return c;
}

}  // namespace

void UiGeometry::clear() {
  vertices_.clear();
  batches_.clear();
}

void UiGeometry::vertex(unsigned texture, glm::vec2 p, glm::vec2 uv, Color c) {
  // Only the last batch can grow. Reusing an earlier one with the same texture would change what
  // covers what, so quads with textures 1, 1, 2, 1 give three batches of 12, 6 and 6 vertices.
  if (batches_.empty() || batches_.back().texture != texture) batches_.push_back({texture, vertices_.size(), 0});
  vertices_.push_back({p, uv, c});
  ++batches_.back().count;
}

void UiGeometry::addQuad(unsigned texture, glm::vec2 a, glm::vec2 b, glm::vec2 uv0, glm::vec2 uv1, Color color) {
  // Dropped here, an empty or invisible quad opens no batch either, so it cannot split the one
  // being filled.
  if (b.x <= a.x || b.y <= a.y || color.a <= 0) return;
  vertex(texture, a, uv0, color);
  vertex(texture, {b.x, a.y}, {uv1.x, uv0.y}, color);
  vertex(texture, b, uv1, color);
  vertex(texture, a, uv0, color);
  vertex(texture, b, uv1, color);
  vertex(texture, {a.x, b.y}, {uv0.x, uv1.y}, color);
}

glm::vec2 UiGeometry::addText(const Font& font, unsigned atlas, const TextRequest& request) {
  // layoutText() appends, so the glyphs of the previous text must go first; the member keeps its
  // storage between calls.
  glyphs_.clear();
  glm::vec2 size = layoutText(font, request, glyphs_);
  for (const GlyphQuad& g : glyphs_)
    // Atlas rows run top-down, so the glyph's top edge takes uvMin.y.
    addQuad(atlas, g.min, g.max, {g.uvMin.x, g.uvMax.y}, {g.uvMax.x, g.uvMin.y}, g.color);
  return size;
}

void UiGeometry::build(Engine& engine, UiTextures& textures) {
  clear();
  ui::UiPass& pass = ui::UiPass::of(engine);
  const auto& trees = pass.update();
  // The ray cast's order is front to back; drawing runs it backwards.
  for (auto t = trees.rbegin(); t != trees.rend(); ++t) {
    const ui::UiPass::Tree& tree = **t;
    const float scale = tree.scale;
    // Only the trees are reversed. Nodes and their graphics are taken as given, so later ones draw
    // over earlier ones.
    for (const ui::UiPass::Node& n : pass.nodes(tree)) {
      // Written as a negated comparison so that a NaN alpha is skipped too.
      if (!n.shown || !n.rectangle || !(n.effect.alpha > 0)) continue;
      const float alpha = n.effect.alpha;
      const ui::Rect screen{n.rect.min * scale, n.rect.size * scale};
      for (const ui::UiPass::Drawn& d : pass.graphics(n)) {
        if (!d.graphic->enabled()) continue;
        switch (d.look) {
          case ui::UiPass::Look::Image:
            addImage(static_cast<const ui::Image&>(*d.graphic), screen, alpha, textures);
            break;
          case ui::UiPass::Look::RawImage:
            addRawImage(static_cast<const ui::RawImage&>(*d.graphic), screen, alpha, textures);
            break;
          case ui::UiPass::Look::Text:
            addLabel(static_cast<const ui::TextGraphic&>(*d.graphic), screen, scale, alpha, textures);
            break;
          case ui::UiPass::Look::Other:
            break;
        }
      }
    }
  }
}

void UiGeometry::addImage(const ui::Image& image, const ui::Rect& rectIn, float alpha, UiTextures& textures) {
  glm::vec2 texSize{0};
  unsigned tex = image.sprite.empty() ? 0 : textures.texture(image.sprite, texSize);
  if (!tex) tex = textures.white();
  ui::Rect rect = rectIn;
  // Without a sprite texSize stays zero and the rectangle is left alone; the checks also keep the
  // divisions below from dividing by zero.
  if (image.preserveAspect && texSize.x > 0 && texSize.y > 0 && rect.size.x > 0 && rect.size.y > 0) {
    float want = texSize.x / texSize.y, have = rect.size.x / rect.size.y;
    // Fits the picture inside the rectangle, centred: a 200 x 100 sprite in a 100 x 100 box has
    // want 2 and have 1, and becomes 100 x 50.
    glm::vec2 size = want > have ? glm::vec2(rect.size.x, rect.size.x / want) : glm::vec2(rect.size.y * want, rect.size.y);
    rect = {rect.center() - size * 0.5f, size};
  }
  const Color color = withAlpha(image.color, alpha);
  const float fill = image.fillAmount();
  glm::vec2 a = rect.min, b = rect.max(), uv0{0, 0}, uv1{1, 1};
  switch (image.fillMethod) {
    case ui::FillMethod::None:
      break;
    case ui::FillMethod::Horizontal:
      // Position and texture coordinate are cut together, so the picture is cropped, not squeezed.
      // With fill 0.25, origin 1 keeps the rightmost quarter and starts at u 0.75.
      if (image.fillOrigin == 1) a.x = b.x - rect.size.x * fill, uv0.x = 1 - fill;
      else b.x = a.x + rect.size.x * fill, uv1.x = fill;
      break;
    case ui::FillMethod::Vertical:
      if (image.fillOrigin == 1) a.y = b.y - rect.size.y * fill, uv0.y = 1 - fill;
      else b.y = a.y + rect.size.y * fill, uv1.y = fill;
      break;
    case ui::FillMethod::Radial:
      addRadial(tex, rect, uv0, uv1, fill, image.fillOrigin, image.fillClockwise, color);
      return;
  }
  addQuad(tex, a, b, uv0, uv1, color);
}

void UiGeometry::addRadial(unsigned texture, const ui::Rect& rect, glm::vec2 uv0, glm::vec2 uv1, float amount,
                           int origin, bool clockwise, Color color) {
  // The fan below calls vertex() directly and so misses the checks in addQuad().
  if (amount <= 0 || color.a <= 0 || rect.size.x <= 0 || rect.size.y <= 0) return;
  if (amount >= 1) {
    addQuad(texture, rect.min, rect.max(), uv0, uv1, color);
    return;
  }
  // Angles in the rectangle's own square (-1..1 on both axes), 0 pointing right, counter-
  // clockwise positive. The sweep starts at the origin edge's middle; its boundary points are
  // where the rays meet the square, with the corners in between, so every fan triangle lies
  // along one edge and the filled part is exact.
  static constexpr float starts[4] = {-glm::half_pi<float>(), 0, glm::half_pi<float>(), glm::pi<float>()};
  // The remainder of a negative number is negative in C++, so it is shifted into 0..3: origin -1
  // becomes 3, the left edge.
  const float start = starts[((origin % 4) + 4) % 4];
  const float dir = clockwise ? -1.0f : 1.0f;
  const float sweep = amount * glm::two_pi<float>();
  auto onSquare = [](float angle) {
    glm::vec2 d(std::cos(angle), std::sin(angle));
    return d / std::max(std::abs(d.x), std::abs(d.y));
  };
  // Maps the square to the rectangle and its texture coordinates alike, so the 45 degree corners
  // land on the rectangle's corners whatever its proportions.
  auto place = [&](glm::vec2 q) {
    glm::vec2 f = (q + 1.0f) * 0.5f;
    return std::pair{rect.min + f * rect.size, uv0 + f * (uv1 - uv0)};
  };
  const auto [centre, centreUv] = place({0, 0});
  float at = 0;
  glm::vec2 prev = onSquare(start);
  while (at < sweep) {
    // The next corner along the sweep (corners sit at odd multiples of 45 degrees).
    float angle = start + dir * at;
    float eighth = glm::quarter_pi<float>();
    // From -90 degrees counter-clockwise, k is floor(-1.5) + 1 = -1 and the corner is -45;
    // clockwise, k is -2 and the corner is -135.
    float k = dir > 0 ? std::floor((angle - eighth) / (2 * eighth)) + 1 : std::ceil((angle - eighth) / (2 * eighth)) - 1;
    float corner = eighth + k * 2 * eighth;
    float step = std::abs(corner - angle);
    // Standing on a corner, rounding can find that same corner again. A whole quarter turn then
    // leads to the next one; a step near zero might not advance the loop.
    if (step < 1e-6f) step = 2 * eighth;
    // The last step stops at the sweep's end: amount 0.25 goes 45 degrees to a corner, then 45
    // more to the middle of the next edge, giving two triangles.
    at = std::min(sweep, at + step);
    glm::vec2 next = onSquare(start + dir * at);
    auto [p0, t0] = place(prev);
    auto [p1, t1] = place(next);
    vertex(texture, centre, centreUv, color);
    vertex(texture, p0, t0, color);
    vertex(texture, p1, t1, color);
    prev = next;
  }
}

void UiGeometry::addRawImage(const ui::RawImage& image, const ui::Rect& rect, float alpha, UiTextures& textures) {
  glm::vec2 size{0};
  unsigned tex = image.texture.empty() ? 0 : textures.texture(image.texture, size);
  if (!tex) tex = textures.white();
  // The first two components are the bottom left corner and the last two the extent, so (0.5, 0,
  // 0.5, 1) shows the right half.
  const glm::vec4& r = image.uvRect;
  addQuad(tex, rect.min, rect.max(), {r.x, r.y}, {r.x + r.z, r.y + r.w}, withAlpha(image.color, alpha));
}

void UiGeometry::addLabel(const ui::TextGraphic& label, const ui::Rect& rect, float scale, float alpha,
                          UiTextures& textures) {
  if (label.text().empty()) return;
  unsigned atlas = 0;
  const Font* font = textures.font(label.font, atlas);
  if (!font) return;
  TextRequest r;
  r.text = label.text();
  auto* rich = dynamic_cast<const ui::RichLabel*>(&label);
  // For a label that is no RichLabel the cast gives null, and its tags are drawn as written.
  r.rich = rich && rich->richText;
  // The rectangle arrives already scaled, so the font size must follow: 14 at scale 2 is laid out
  // at 28 pixels.
  r.size = static_cast<float>(label.fontSize) * scale;
  r.alignment = label.alignment;
  r.wordWrap = label.wordWrap;
  r.rect = rect;
  r.color = withAlpha(label.color, alpha);
  addText(*font, atlas, r);
}

}  // namespace engine::render
