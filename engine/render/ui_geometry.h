// The user interface as triangles: every drawn graphic of every canvas, back to front in the
// order the UI ray cast reports front to back, in batches that share a texture.
//
// Pure CPU work (testable without GL); the renderer supplies textures through UiTextures and
// draws the batches in order.
#pragma once

#include <cstddef>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/render/text_layout.h"
#include "engine/ui/rectangle.h"

namespace engine {
class Engine;
namespace ui {
class Image;
class RawImage;
class TextGraphic;
}  // namespace ui
}  // namespace engine

namespace engine::render {

class Font;

struct UiVertex {
  glm::vec2 position{0};  // screen pixels, origin bottom left, y up
  glm::vec2 uv{0};
  Color color;
};

struct UiBatch {
  unsigned texture = 0;
  std::size_t first = 0;  // first vertex
  std::size_t count = 0;  // vertices, three per triangle
};

// Where the builder gets its textures. Texture ids are the renderer's (GL names); 0 is none.
class UiTextures {
 public:
  virtual ~UiTextures() = default;
  // A 1 × 1 white texture, for plain colour.
  virtual unsigned white() = 0;
  // A render texture or a texture file by name (0 when neither exists); `size` receives its
  // pixel size. Its texture coordinate (0, 0) is the picture's bottom left.
  virtual unsigned texture(const std::string& name, glm::vec2& size) = 0;
  // A font by name ("" the default) and its atlas texture; nullptr when it cannot be had.
  virtual const Font* font(const std::string& name, unsigned& texture) = 0;
};

class UiGeometry {
 public:
  // Empties the geometry (keeping its storage) and adds every canvas of the running engine, as
  // its user interface's pass (engine/ui/ui_pass.h) finds them.
  void build(Engine& engine, UiTextures& textures);
  void clear();

  // A quad in screen pixels with texture coordinates uv0 (bottom left) to uv1 (top right).
  void addQuad(unsigned texture, glm::vec2 min, glm::vec2 max, glm::vec2 uv0, glm::vec2 uv1, Color color);
  // A text block; returns the laid-out size.
  glm::vec2 addText(const Font& font, unsigned atlas, const TextRequest& request);

  const std::vector<UiVertex>& vertices() const { return vertices_; }
  const std::vector<UiBatch>& batches() const { return batches_; }

 private:
  void addImage(const ui::Image& image, const ui::Rect& rect, float alpha, UiTextures& textures);
  void addRawImage(const ui::RawImage& image, const ui::Rect& rect, float alpha, UiTextures& textures);
  void addLabel(const ui::TextGraphic& label, const ui::Rect& rect, float scale, float alpha, UiTextures& textures);
  void addRadial(unsigned texture, const ui::Rect& rect, glm::vec2 uv0, glm::vec2 uv1, float amount, int origin,
                 bool clockwise, Color color);
  void vertex(unsigned texture, glm::vec2 p, glm::vec2 uv, Color c);

  std::vector<UiVertex> vertices_;
  std::vector<UiBatch> batches_;
  std::vector<GlyphQuad> glyphs_;
};

}  // namespace engine::render
