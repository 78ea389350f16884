/*
 * Checks that a slider keeps its value inside its range, reports changes of value to its
 * listeners, and turns a pointer position into a value. On a running slider a new value or range
 * is fitted at once, while values written during scene building wait until the range is complete.
 * The pointer test follows the whole path, from the event system through the slider to the anchors
 * of its fill and handle.
 */
#include <cmath>
#include <limits>

#include "engine/core/persistent_call.h"
#include "engine/core/scene_object.h"
#include "engine/ui/slider.h"
#include "ui_fixture.h"

using namespace uitest;
using engine::ui::Slider;

namespace {

struct ClampCase {
  float min, max;
  bool whole;
  float set, expected;
};

TEST(UiSlider, ValueIsKeptInTheRangeAndWholeWhenAsked) {
  // Rounding applies only where a whole number fits the range: 0.6 in 0.5..2.5 becomes 1, but 0.7
  // in 0.2..0.8 stays, since 1 would lie outside. Infinity is bounded like any other large value.
  const ClampCase cases[] = {
      {0, 1, false, 0.25f, 0.25f}, {0, 1, false, -3, 0},     {0, 1, false, 7, 1},
      {0, 10, true, 3.4f, 3},      {0, 10, true, 3.6f, 4},   {0, 10, true, 12.5f, 10},
      {10, 0, false, 15, 10},      {10, 0, false, -1, 0},    // a reversed range still bounds
      {0.5f, 2.5f, true, 0.6f, 1}, {0.2f, 0.8f, true, 0.7f, 0.7f},  // no whole number inside
      {-5, 5, false, std::numeric_limits<float>::infinity(), 5},
  };
  for (const auto& c : cases) {
    UiWorld w;
    auto* s = w.scene().createObject("S").addComponent<Slider>();
    // The range and rounding come before the value, so that the value is fitted against the
    // finished limits.
    s->minValue(c.min);
    s->maxValue(c.max);
    s->wholeNumbers(c.whole);
    s->value(c.set);
    EXPECT_FLOAT_EQ(s->value(), c.expected) << c.min << ".." << c.max << " whole " << c.whole << " set " << c.set;
  }
}

TEST(UiSlider, ChangesRunTheValueChangedCallsWithTheNewValue) {
  UiWorld w;
  auto& t = w.scene().createObject("Target");
  auto* target = t.addComponent<CallTarget>();
  auto* s = w.scene().createObject("S").addComponent<Slider>();
  s->maxValue(10);
  engine::PersistentCall call;
  // The call names an object and a registered method. It carries no argument of its own here, so
  // the slider must supply the new value.
  call.target = &t;
  call.operation = "take";
  s->onValueChanged.push_back(call);
  std::vector<float> heard;
  s->addListener([&heard](float v) { heard.push_back(v); });

  s->value(4);
  s->value(4);                  // unchanged: nothing runs
  s->value(25);                 // clamped to 10
  s->setValueWithoutNotify(2);  // silent
  s->maxValue(1);               // the range moves under the value: 2 becomes 1
  s->value(std::nanf(""));      // refused
  // Only three of the six steps report: the first 4, the 25 as 10, and the 2 pushed down to 1 by
  // the new maximum.
  EXPECT_EQ(target->received, (std::vector<float>{4, 10, 1}));
  EXPECT_EQ(heard, target->received);
  EXPECT_FLOAT_EQ(s->value(), 1);
}

// Scene data fills properties before the slider exists, in whatever order the file has them.
TEST(UiSlider, DataGivenBeforeCreationIsTakenWholeThenFittedWithoutCalls) {
  struct Source : EmptyScenes {
    bool buildScene(engine::Engine&, const std::string&, engine::Scene& into, std::string&) override {
      auto& o = into.createObject("S");
      auto* s = o.addComponent<Slider>();
      const engine::reflect::Type& type = engine::reflect::typeOf<Slider>();
      auto self = engine::reflect::Value::ref(s);
      // The value is written ahead of its limits on purpose. Fitting 15 before the 5..20 range is
      // known could change it for good.
      type.instanceMember("value").write(self, engine::reflect::Value::of(15.0f));
      type.instanceMember("maxValue").write(self, engine::reflect::Value::of(20.0f));
      type.instanceMember("minValue").write(self, engine::reflect::Value::of(5.0f));
      auto& other = into.createObject("Low");
      auto* low = other.addComponent<Slider>();
      low->value(-3);
      return true;
    }
  } data;
  // The test needs its own scene source, so it sets up an engine by hand. The source is declared
  // first and therefore outlives the engine that points to it.
  engine::log::setConsole(false);
  engine::Engine e;
  e.setSceneSource(&data);
  e.loadScene("menu");
  e.step(1.0 / 60);
  auto* s = e.activeScene()->find("S")->getComponent<Slider>();
  EXPECT_FLOAT_EQ(s->value(), 15);
  auto* low = e.activeScene()->find("Low")->getComponent<Slider>();
  EXPECT_FLOAT_EQ(low->value(), 0);
}

// A horizontal slider 200 units wide with a fill and a handle; the pointer sets its value.
TEST(UiSlider, PointerPositionAlongTheSliderSetsTheValueAndPlacesFillAndHandle) {
  UiWorld w;
  auto* es = w.scene().createObject("ES").addComponent<engine::ui::EventSystem>();
  auto& c = w.canvas("Canvas");
  // This image is the only graphic, so it is what the pointer hits; fill, area and handle are bare
  // rectangles.
  auto& back = w.box("Slider", c.object(), {100, 100}, {200, 20});
  auto* s = back.object().addComponent<Slider>();
  auto& fill = w.element("Fill", back.object(), {0, 0}, {1, 1}, {.5f, .5f}, {0, 0});
  auto& area = w.element("Area", back.object(), {0, 0}, {1, 1}, {.5f, .5f}, {0, 0});
  auto& handle = w.element("Handle", area, {0, 0}, {0, 1}, {.5f, .5f}, {10, 0});
  s->fillRect = fill.getComponent<engine::ui::Rectangle>();
  s->handleRect = handle.getComponent<engine::ui::Rectangle>();
  s->minValue(0);
  s->maxValue(10);

  // The slider starts at x = 100 and is 200 wide, so x = 150 is a quarter of the way: 0.25 * 10 =
  // 2.5.
  es->process({1, engine::ui::PointerPhase::Down, {150, 110}});
  EXPECT_FLOAT_EQ(s->value(), 2.5f);
  es->process({1, engine::ui::PointerPhase::Moved, {250, 200}});  // drags follow x only
  EXPECT_FLOAT_EQ(s->value(), 7.5f);
  EXPECT_FLOAT_EQ(s->fillRect->anchorMax.x, 0.75f);
  EXPECT_FLOAT_EQ(s->handleRect->anchorMin.x, 0.75f);
  // Area stretches over the slider, so an anchor of 0.75 puts the handle's centre at 100 + 0.75 *
  // 200 = 250, under the pointer.
  EXPECT_NEAR(s->handleRect->screenRect().center().x, 250, 1e-3);
  es->process({1, engine::ui::PointerPhase::Moved, {900, 110}});  // past the end
  EXPECT_FLOAT_EQ(s->value(), 10);

  // The pointer was never released, so the drag is still going on; the move to the left end would
  // otherwise give 0.
  s->interactable = false;
  es->process({1, engine::ui::PointerPhase::Moved, {100, 110}});
  EXPECT_FLOAT_EQ(s->value(), 10);
}

}  // namespace
