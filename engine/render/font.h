// A font baked into a glyph atlas with stb_truetype: the printable ASCII and Latin-1 characters
// at one pixel size, scaled to any size when drawn.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine::render {

struct Glyph {
  // The glyph's box relative to the pen on the baseline, in baked pixels, y down (stb's sense).
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float s0 = 0, t0 = 0, s1 = 0, t1 = 0;  // in the atlas, 0–1, t = 0 at the atlas's first row
  float advance = 0;                     // baked pixels
};

class Font {
 public:
  static constexpr float bakedSize = 48;  // pixel height the atlas is baked at
  static constexpr int atlasSize = 1024;

  // Bakes the TrueType file at `path`; nullopt with the reason in `error`.
  static std::optional<Font> load(const std::string& path, std::string& error);
  // The font the labels use when they name none: DejaVu Sans.
  static const char* defaultPath();

  // The glyph of a code point; characters outside the atlas give the '?' glyph.
  const Glyph& glyph(std::uint32_t codePoint) const;
  // Distance from one baseline to the next, and from the baseline up to the tallest glyph, at
  // the baked size.
  float lineHeight() const { return lineHeight_; }
  float ascent() const { return ascent_; }
  // The atlas: one coverage byte per pixel, atlasSize × atlasSize, first row at the top.
  const std::vector<std::uint8_t>& coverage() const { return coverage_; }

 private:
  static constexpr std::uint32_t first = 32, last = 255;
  std::vector<Glyph> glyphs_;  // first..last
  std::vector<std::uint8_t> coverage_;
  float lineHeight_ = 0;
  float ascent_ = 0;
};

}  // namespace engine::render
