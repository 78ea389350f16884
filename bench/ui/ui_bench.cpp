// The user interface's per-frame reads over an overlay like the control overlay: about 40
// graphics in nested rectangles. The ray cast with the point on a busy spot and on an empty one;
// the draw preparation (every graphic into triangles); every rectangle's screen rectangle; and a
// frame's worth of all three as the overlay makes them, with a handle moved first. Then a rich
// label's markup stripped from its text, and the same text full of brackets that are no markup.
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/scene_source.h"
#include "engine/render/ui_geometry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/raycast.h"
#include "engine/ui/rectangle.h"
#include "engine/ui/rich_label.h"

namespace {

class Empty : public engine::SceneSource {
 public:
  bool buildScene(engine::Engine&, const std::string&, engine::Scene&, std::string&) override { return true; }
  engine::SceneObject* buildTemplate(engine::Engine&, const std::string&, engine::Scene&, std::string& e) override {
    e = "none";
    return nullptr;
  }
};

// Plain colour for every image, and no fonts: the preparation's walk and quads, not text layout.
class Textures : public engine::render::UiTextures {
 public:
  unsigned white() override { return 1; }
  unsigned texture(const std::string&, glm::vec2&) override { return 0; }
  const engine::render::Font* font(const std::string&, unsigned&) override { return nullptr; }
};

struct Overlay {
  Empty source;
  engine::Engine engine;
  int graphics = 0;
  std::vector<engine::ui::Rectangle*> rectangles;
  engine::ui::Rectangle* handle = nullptr;

  engine::SceneObject& add(const std::string& name, engine::SceneObject& parent, glm::vec2 at, glm::vec2 size) {
    auto& o = engine.activeScene()->createObject(name, &parent.transform());
    auto* r = o.addComponent<engine::ui::Rectangle>();
    r->anchorMin = r->anchorMax = r->pivot = {0, 0};
    r->anchoredPosition = at;
    r->sizeDelta = size;
    rectangles.push_back(r);
    o.addComponent<engine::ui::Image>();
    ++graphics;
    return o;
  }

  Overlay() {
    engine::log::setConsole(false);
    engine.screen() = {1920, 1080};
    engine.setSceneSource(&source);
    engine.loadScene("b");
    engine.step(1.0 / 60);
    auto& root = engine.activeScene()->createObject("Canvas");
    root.addComponent<engine::ui::Canvas>();
    root.addComponent<engine::ui::Rectangle>();
    // The look pad over the whole screen, a joystick, 8 groups of round buttons with icons, and
    // decorations up to 40 graphics.
    add("Pad", root, {0, 0}, {1920, 1080});
    auto& stick = add("Joystick", root, {60, 60}, {360, 360});
    auto& back = add("Background", stick, {30, 30}, {300, 300});
    handle = add("Handle", back, {110, 110}, {80, 80}).getComponent<engine::ui::Rectangle>();
    for (int g = 0; g < 8; ++g) {
      auto& group = add("Group" + std::to_string(g), root, {1400.0f + 60 * (g % 4), 100.0f + 220 * (g / 4)}, {200, 200});
      for (int b = 0; b < 2; ++b) {
        auto& button = add("Button", group, {20.0f * b, 20.0f * b}, {120, 120});
        add("Icon", button, {30, 30}, {60, 60});
      }
    }
    while (graphics < 40) add("Deco", root, {900, 1000}, {40, 40});
  }
};

void BM_UiRaycast(benchmark::State& state) {
  Overlay overlay;
  glm::vec2 point = state.range(0) == 0 ? glm::vec2{1480, 180} : glm::vec2{800, 500};
  std::vector<engine::ui::RaycastResult> hits;
  for (auto _ : state) {
    engine::ui::raycastAll(overlay.engine, point, hits);
    benchmark::DoNotOptimize(hits.data());
  }
  state.counters["graphics"] = overlay.graphics;
  state.counters["hits"] = static_cast<double>(hits.size());
}
BENCHMARK(BM_UiRaycast)->Arg(0)->Arg(1)->ArgName("empty_spot");

void BM_UiDrawPreparation(benchmark::State& state) {
  Overlay overlay;
  Textures textures;
  engine::render::UiGeometry geometry;
  for (auto _ : state) {
    geometry.build(overlay.engine, textures);
    benchmark::DoNotOptimize(geometry.vertices().data());
  }
  state.counters["triangles"] = static_cast<double>(geometry.vertices().size() / 3);
}
BENCHMARK(BM_UiDrawPreparation);

void BM_UiScreenRects(benchmark::State& state) {
  Overlay overlay;
  for (auto _ : state) {
    for (const engine::ui::Rectangle* r : overlay.rectangles) {
      engine::ui::Rect s = r->screenRect();
      benchmark::DoNotOptimize(s);
    }
  }
  state.counters["rectangles"] = static_cast<double>(overlay.rectangles.size());
}
BENCHMARK(BM_UiScreenRects);

// One frame of the overlay's reads: the joystick moves its handle, five fingers are ray-cast,
// the joystick reads its area and background on the screen, then the interface is prepared for
// drawing.
void BM_UiFrame(benchmark::State& state) {
  Overlay overlay;
  Textures textures;
  engine::render::UiGeometry geometry;
  std::vector<engine::ui::RaycastResult> hits;
  const glm::vec2 fingers[] = {{1000, 600}, {1200, 800}, {1600, 900}, {1480, 180}, {360, 360}};
  const engine::ui::Rectangle* stick = overlay.rectangles[1];
  const engine::ui::Rectangle* back = overlay.rectangles[2];
  long long i = 0;
  for (auto _ : state) {
    overlay.handle->anchoredPosition = {110.0f + static_cast<float>(i % 40), 110};
    ++i;
    for (glm::vec2 p : fingers) {
      engine::ui::raycastAll(overlay.engine, p, hits);
      benchmark::DoNotOptimize(hits.data());
    }
    engine::ui::Rect a = stick->screenRect(), b = back->screenRect();
    benchmark::DoNotOptimize(a);
    benchmark::DoNotOptimize(b);
    geometry.build(overlay.engine, textures);
    benchmark::DoNotOptimize(geometry.vertices().data());
  }
}
BENCHMARK(BM_UiFrame);

void BM_StripMarkup(benchmark::State& state) {
  std::string text;
  const char* piece = state.range(0) == 0
                          ? "Tahan <color=#FFC860>F</color> untuk <b>menyalakan</b> senter<br>"
                          : "1 < 2 << 3 <x> <color> <b 4 > 3 >> 2 </size=1> ";
  while (text.size() < 4096) text += piece;
  for (auto _ : state) {
    std::string visible = engine::ui::RichLabel::stripMarkup(text);
    benchmark::DoNotOptimize(visible.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_StripMarkup)->Arg(0)->Arg(1)->ArgName("stray_brackets");

}  // namespace
