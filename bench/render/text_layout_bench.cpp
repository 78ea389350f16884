// Laying out a label's text: a dialog paragraph with markup, the same without reading markup, and
// a paragraph in Latin-1 and beyond (decoded character by character). Pure CPU work.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/render/font.h"
#include "engine/render/text_layout.h"

namespace {

using namespace engine::render;

void BM_LayoutText(benchmark::State& state) {
  std::string error;
  // Static, so the font is loaded on the first call only and the runs for the other paragraphs
  // reuse it.
  static std::optional<Font> font = Font::load(Font::defaultPath(), error);
  if (!font) {
    state.SkipWithError(error.c_str());
    return;
  }
  // A hex escape takes in every hex digit after it, so the third text writes such letters as
  // escapes too (\x65 for e) or splits the literal, as before "D".
  const char* paragraphs[] = {
      "Nak, <color=#FFC860>kamu</color> sudah bangun? <size=+4>Cepat</size> turun, "
      "<alpha=#C0>makanannya</alpha> sudah dingin...<br><b>Tahan F</b> untuk menyalakan senter.",
      "Nak, kamu sudah bangun? Cepat turun, makanannya sudah dingin... Tahan F untuk menyalakan "
      "senter, Shift untuk berlari, dan jangan biarkan dia melihatmu.",
      "Caf\xC3\xA9 cr\xC3\xA8me br\xC3\xBBl\xC3\xA9\x65 \xE2\x80\x94 \xC2\xBF"
      "D\xC3\xB3nde est\xC3\xA1? \xE2\x80\x9CTidur\xE2\x80\x9D \xE2\x80\xA6 \xE6\x99\x9A\xE9\xA5\xAD "
      "\xC3\x9C\x62\x65rmorgen fr\xC3\xBCh, \xC3\xA0 bient\xC3\xB4t.",
  };
  const int which = static_cast<int>(state.range(0));
  TextRequest r;
  r.text = paragraphs[which];
  // Only paragraph 1 turns markup off; paragraph 2 has no tags but is still laid out with markup
  // on.
  r.rich = which != 1;
  r.size = 28;
  r.rect = {{40, 40}, {900, 200}};
  std::vector<GlyphQuad> glyphs;
  for (auto _ : state) {
    // Emptied each pass, so the count below is one layout's; the vector keeps its storage for the
    // next.
    glyphs.clear();
    benchmark::DoNotOptimize(layoutText(*font, r, glyphs));
  }
  state.counters["glyphs"] = static_cast<double>(glyphs.size());
}
BENCHMARK(BM_LayoutText)->Arg(0)->Arg(1)->Arg(2)->ArgName("paragraph");

}  // namespace
