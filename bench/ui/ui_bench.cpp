// The user interface's ray cast over an overlay like the control overlay: about 40 graphics in
// nested groups, with the point on a busy spot and on an empty one. Then a rich label's markup
// stripped from its text, and the same text full of brackets that are no markup.
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/scene_source.h"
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

struct Overlay {
  Empty source;
  engine::Engine engine;
  int graphics = 0;

  engine::SceneObject& add(const std::string& name, engine::SceneObject& parent, glm::vec2 at, glm::vec2 size) {
    auto& o = engine.activeScene()->createObject(name, &parent.transform());
    auto* r = o.addComponent<engine::ui::Rectangle>();
    r->anchorMin = r->anchorMax = r->pivot = {0, 0};
    r->anchoredPosition = at;
    r->sizeDelta = size;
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
    add("Handle", back, {110, 110}, {80, 80});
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
