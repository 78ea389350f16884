// The game's animated figures (the chaser, the door, the axe in the hand), built from the shipped
// templates and played through their states frame by frame, against a recording of the poses
// they took when the animator was first written: faster animation code must pose every part the
// same way at every frame.
//
// A frame is recorded as sums over every transform of the figure, each part's local position and
// rotation weighted by its place in the hierarchy (depth first), so that a value landing on the
// wrong part shows as well as a wrong value; and the count of active parts.
//
// To record anew (only when an animation is meant to change), run this test with
// LAMPLIGHT_RECORD_STORY_FIGURES=1; it writes the fixture and skips.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/anim/anim_system.h"
#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/data/scene_files.h"

namespace {

const std::string fixture = std::string(LAMPLIGHT_FIXTURES) + "/anim/story_figures.txt";
const std::string assets = std::string(LAMPLIGHT_SOURCE_DIR) + "/assets";

// An empty scene; templates from the game's assets.
class Figures : public engine::SceneSource {
 public:
  engine::data::SceneFiles files{engine::Resources(assets)};
  bool buildScene(engine::Engine&, const std::string&, engine::Scene&, std::string&) override {
    return true;
  }
  engine::SceneObject* buildTemplate(engine::Engine& e, const std::string& name,
                                     engine::Scene& into, std::string& error) override {
    return files.buildTemplate(e, name, into, error);
  }
};

struct Pose {
  double position[3] = {0, 0, 0};
  double rotation[4] = {0, 0, 0, 0};  // w, x, y, z
  int active = 0;
};

Pose pose(engine::SceneObject& figure) {
  Pose p;
  double weight = 1;
  for (engine::SceneObject* o : figure.subtree()) {
    const glm::vec3 at = o->transform().localPosition();
    const glm::quat r = o->transform().localRotation();
    for (int i = 0; i < 3; ++i) p.position[i] += weight * at[i];
    p.rotation[0] += weight * r.w;
    p.rotation[1] += weight * r.x;
    p.rotation[2] += weight * r.y;
    p.rotation[3] += weight * r.z;
    p.active += o->activeSelf();
    weight += 1;
  }
  return p;
}

std::string line(const std::string& figure, int frame, const Pose& p) {
  std::ostringstream out;
  out.precision(9);
  out << figure << ' ' << frame;
  for (double v : p.position) out << ' ' << v;
  for (double v : p.rotation) out << ' ' << v;
  out << ' ' << p.active;
  return out.str();
}

// What the game does to a figure before a frame: play a state or set a trigger.
struct Cue {
  int frame;
  std::function<void(engine::anim::Animator&)> act;
};

struct Figure {
  const char* name;
  const char* templateName;
  int frames;
  std::vector<Cue> cues;
};

void play(engine::anim::Animator& a, const char* state) { a.Play(state); }

std::vector<std::string> record() {
  using engine::anim::Animator;
  const Figure figures[] = {
      {"troktrok",
       "troktrok",
       360,
       {{70, [](Animator& a) { play(a, "lari"); }},
        {150, [](Animator& a) { play(a, "diemsilat"); }},
        {230, [](Animator& a) { play(a, "mukul1"); }},
        {310, [](Animator& a) { play(a, "lari"); }},
        {335, [](Animator& a) { play(a, "mukul1"); }}}},
      {"pintu", "pintu", 190, {{30, [](Animator& a) { play(a, "pntubuka"); }}}},
      {"kapak",
       "kapak_tangan",
       200,
       {{40, [](Animator& a) { a.SetTrigger("pantek"); }},
        {55, [](Animator& a) { a.SetTrigger("pantek"); }},  // again in mid-swing
        {150, [](Animator& a) { a.SetTrigger("pantek"); }}}},
  };
  std::vector<std::string> lines;
  for (const Figure& f : figures) {
    Figures source;
    engine::Engine e(engine::EngineOptions{assets, "", 0});
    engine::log::setConsole(false);
    e.setSceneSource(&source);
    engine::anim::attach(e);
    e.start("figures");
    e.step(1.0 / 60);
    engine::SceneObject* figure = e.instantiate(f.templateName);
    EXPECT_NE(figure, nullptr) << f.templateName;
    if (!figure) continue;
    auto* animator = figure->getComponent<Animator>();
    EXPECT_NE(animator, nullptr) << f.templateName;
    if (!animator) continue;
    std::size_t cue = 0;
    for (int i = 0; i < f.frames; ++i) {
      for (; cue < f.cues.size() && f.cues[cue].frame == i; ++cue) f.cues[cue].act(*animator);
      e.step(1.0 / 60);
      lines.push_back(line(f.name, i, pose(*figure)));
    }
    e.shutdown();
  }
  return lines;
}

std::vector<double> numbers(const std::string& text, std::string& label) {
  std::istringstream in(text);
  std::string figure, frame;
  in >> figure >> frame;
  label = figure + " frame " + frame;
  std::vector<double> out;
  for (double v; in >> v;) out.push_back(v);
  return out;
}

TEST(StoryFigures, PoseEveryPartAsRecordedAtEveryFrame) {
  const std::vector<std::string> lines = record();
  ASSERT_EQ(lines.size(), 750u);
  if (std::getenv("LAMPLIGHT_RECORD_STORY_FIGURES")) {
    std::ofstream out(fixture, std::ios::trunc);
    for (const std::string& l : lines) out << l << '\n';
    GTEST_SKIP() << "recorded " << fixture;
  }
  std::ifstream in(fixture);
  ASSERT_TRUE(in) << "no recording at " << fixture;
  std::vector<std::string> recorded;
  for (std::string l; std::getline(in, l);) recorded.push_back(l);
  ASSERT_EQ(recorded.size(), lines.size());
  double worst = 0;
  std::string worstAt;
  int moving = 0;
  std::vector<double> previous;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string label, recordedLabel;
    const std::vector<double> now = numbers(lines[i], label);
    const std::vector<double> then = numbers(recorded[i], recordedLabel);
    ASSERT_EQ(label, recordedLabel);
    ASSERT_EQ(now.size(), then.size()) << label;
    ASSERT_EQ(now.back(), then.back()) << label << ": active parts";
    for (std::size_t k = 0; k + 1 < now.size(); ++k) {
      const double d = std::fabs(now[k] - then[k]);
      if (d > worst) {
        worst = d;
        worstAt = label;
      }
    }
    if (!previous.empty() && previous.size() == now.size() && previous != now) ++moving;
    previous = now;
  }
  // Rounding in the last place of fifty parts stays under a ten-thousandth; a tenth of a degree
  // or a millimetre on any one part moves a sum by more.
  EXPECT_LE(worst, 1e-4) << "at " << worstAt;
  // The figures must move for the comparison to show anything.
  EXPECT_GT(moving, 600);
}

}  // namespace
