// The dialog's typewriter: the cost of one frame that types one character, for lines from a
// sentence to a long chapter, with markup in them. The label grows in place, so the cost must not
// grow with the line's length.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/scene_source.h"
#include "engine/ui/rich_label.h"
#include "game/dialog/dmanagerkeren.h"

namespace {

constexpr double step = 1.0 / 128;

class Empty : public engine::SceneSource {
 public:
  bool buildScene(engine::Engine&, const std::string&, engine::Scene&, std::string&) override {
    return true;
  }
  engine::SceneObject* buildTemplate(engine::Engine&, const std::string&, engine::Scene&,
                                     std::string& e) override {
    e = "none";
    return nullptr;
  }
};

// One manager typing one line into a rich label, a character a frame.
struct Dialog {
  Empty source;
  engine::Engine engine;
  engine::ui::RichLabel* label = nullptr;
  engine::SceneObject* next = nullptr;

  explicit Dialog(const std::string& line) {
    engine::log::setConsole(false);
    engine.setSceneSource(&source);
    engine.loadScene("b");
    engine.step(step);
    engine::Scene& scene = *engine.activeScene();
    label = scene.createObject("Text").addComponent<engine::ui::RichLabel>();
    next = &scene.createObject("Next");
    auto* manager = scene.createObject("Dialog").addComponent<dmanagerkeren>();
    manager->dialogText = label;
    manager->skipui = next;
    manager->inibukanplayer = true;
    manager->typingSpeed = 1e-6f;  // due in the next frame: one character a frame
    manager->localizedDialogs.resize(1);
    manager->localizedDialogs[0].localized = line;
    manager->mulaidialg();
    engine.step(step);  // the line's handle
  }
};

// A line of `bytes` bytes: sentences with markup, or the same sentences plain.
std::string lineOf(std::size_t bytes, bool markup) {
  const std::string sentence = markup ? "Nak, <color=#FFC860>kamu</color> sudah <b>bangun</b>? "
                                      : "Nak, kamu sudah bangun? Cepat turun, makanannya dingin. ";
  std::string line;
  while (line.size() + sentence.size() <= bytes) line += sentence;
  line.append(bytes - line.size(), 'a');
  return line;
}

void BM_DialogTypesOneCharacter(benchmark::State& state) {
  const std::string line = lineOf(static_cast<std::size_t>(state.range(0)), state.range(1) != 0);
  auto dialog = std::make_unique<Dialog>(line);
  long long frames = 0, lineFrames = 0, lines = 0;
  for (auto _ : state) {
    if (dialog->next->activeSelf()) {  // typed out: a new dialog with the same line
      state.PauseTiming();
      dialog = std::make_unique<Dialog>(line);
      frames += lineFrames;
      lineFrames = 0;
      ++lines;
      state.ResumeTiming();
    }
    dialog->engine.step(step);
    ++lineFrames;
  }
  benchmark::DoNotOptimize(dialog->label->text().data());
  // Frames a whole line took: one per character and one for the indicator.
  if (lines) state.counters["frames/line"] = static_cast<double>(frames) / static_cast<double>(lines);
}

}  // namespace

BENCHMARK(BM_DialogTypesOneCharacter)
    ->ArgsProduct({{64, 1024, 16384, 131072}, {0, 1}})
    ->ArgNames({"bytes", "markup"});
