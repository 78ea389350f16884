/*
 * Bakes a TrueType file into one coverage atlas and turns stb_truetype's packed boxes into the
 * Glyph table that glyph() looks up. Font::load reads the file, packs the character range,
 * converts the boxes and scales the vertical metrics; a failure at any step fills the error and
 * gives nullopt, so callers don't receive a half-built Font.
 */
#include "engine/render/font.h"

#include <stb_truetype.h>

#include "engine/core/resources.h"
#include "engine/render/resource_files.h"

namespace engine::render {

const char* Font::defaultPath() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"; }

std::optional<Font> Font::load(const std::string& path, std::string& error) {
  std::string why;
  const std::optional<std::string> bytes = readWholeFile(path, why, {.limit = maxFontBytes});
  if (!bytes) {
    error = "cannot read the font file \"" + path + "\": " + why;
    return std::nullopt;
  }
  // The font info keeps pointers into these bytes, so they must outlive the last use of it, the
  // metrics calls below.
  std::vector<unsigned char> ttf(bytes->begin(), bytes->end());
  stbtt_fontinfo info;
  if (ttf.empty() || !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
    error = "\"" + path + "\" is not a TrueType font";
    return std::nullopt;
  }
  Font f;
  f.coverage_.assign(static_cast<std::size_t>(atlasSize) * atlasSize, 0);
  std::vector<stbtt_packedchar> packed(last - first + 1);
  stbtt_pack_context pc;
  if (!stbtt_PackBegin(&pc, f.coverage_.data(), atlasSize, atlasSize, 0, 1, nullptr)) {
    error = "cannot start baking \"" + path + "\"";
    return std::nullopt;
  }
  stbtt_PackSetOversampling(&pc, 1, 1);
  const int ok = stbtt_PackFontRange(&pc, ttf.data(), 0, bakedSize, static_cast<int>(first),
                                     static_cast<int>(last - first + 1), packed.data());
  // Ends packing before the result is tested, so the context's memory is released on failure too.
  stbtt_PackEnd(&pc);
  if (!ok) {
    error = "the glyphs of \"" + path + "\" do not fit the atlas";
    return std::nullopt;
  }
  f.glyphs_.resize(packed.size());
  for (std::size_t i = 0; i < packed.size(); ++i) {
    const stbtt_packedchar& p = packed[i];
    Glyph& g = f.glyphs_[i];
    g.x0 = p.xoff;
    g.y0 = p.yoff;
    g.x1 = p.xoff2;
    g.y1 = p.yoff2;
    g.s0 = p.x0 / static_cast<float>(atlasSize);
    g.t0 = p.y0 / static_cast<float>(atlasSize);
    g.s1 = p.x1 / static_cast<float>(atlasSize);
    g.t1 = p.y1 / static_cast<float>(atlasSize);
    g.advance = p.xadvance;
  }
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  const float scale = stbtt_ScaleForPixelHeight(&info, bakedSize);
  f.ascent_ = ascent * scale;
  // Descent is negative, below the baseline, so subtracting it adds height: ascent 1900, descent
  // -500, gap 0 give scale 48 / 2400 = 0.02, ascent 38 and line height 48.
  f.lineHeight_ = (ascent - descent + gap) * scale;
  return f;
}

const Glyph& Font::glyph(std::uint32_t codePoint) const {
  // Codes 127 to 159 are control characters and also become '?', which is entry 63 - 32 = 31.
  if (codePoint < first || codePoint > last || (codePoint >= 127 && codePoint < 160)) codePoint = '?';
  return glyphs_[codePoint - first];
}

}  // namespace engine::render
