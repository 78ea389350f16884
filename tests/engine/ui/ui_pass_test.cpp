// The pass keeps the interface's structure between reads; these check that no read ever sees a
// stale layout or a gone element, whatever is changed between two reads of one frame.
#include "engine/core/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/raycast.h"
#include "ui_fixture.h"

using namespace uitest;
using engine::ui::Rect;

namespace {

std::vector<std::string> namesAt(engine::Engine& e, glm::vec2 p) {
  std::vector<engine::ui::RaycastResult> hits;
  engine::ui::raycastAll(e, p, hits);
  std::vector<std::string> names;
  for (auto& h : hits) names.push_back(h.object->name() + "@" + h.canvas->object().name());
  return names;
}

using Names = std::vector<std::string>;

// Fields are written between the reads of one frame (a joystick moves its handle, then reads it
// back and ray-casts the next finger): every read sees them at once.
TEST(UiPass, FieldsWrittenBetweenReadsOfOneFrameAreSeenAtOnce) {
  UiWorld w;
  auto& canvas = w.canvas("Canvas");
  auto& panel = w.box("Panel", canvas.object(), {100, 100}, {100, 100});
  auto& knob = w.box("Knob", panel.object(), {10, 10}, {20, 20});
  auto* panelRect = panel.rectangle();
  auto* knobRect = knob.rectangle();
  EXPECT_EQ(namesAt(w.engine, {120, 120}), (Names{"Knob@Canvas", "Panel@Canvas"}));
  EXPECT_EQ(knobRect->screenRect(), (Rect{{110, 110}, {20, 20}}));

  panelRect->anchoredPosition = {300, 100};
  EXPECT_EQ(knobRect->screenRect(), (Rect{{310, 110}, {20, 20}}));
  EXPECT_EQ(namesAt(w.engine, {120, 120}), Names{});
  EXPECT_EQ(namesAt(w.engine, {320, 120}), (Names{"Knob@Canvas", "Panel@Canvas"}));

  knobRect->sizeDelta = {50, 50};
  canvas.constantScale(2);
  EXPECT_EQ(knobRect->screenRect(), (Rect{{620, 220}, {100, 100}}));
  EXPECT_EQ(namesAt(w.engine, {700, 300}), (Names{"Knob@Canvas", "Panel@Canvas"}));

  w.engine.screen() = {400, 300};  // a stretched rectangle follows the screen
  knobRect->anchorMin = {0, 0};
  knobRect->anchorMax = {1, 1};
  knobRect->sizeDelta = {0, 0};
  knobRect->anchoredPosition = {0, 0};
  panelRect->anchorMin = {0, 0};
  panelRect->anchorMax = {1, 1};
  panelRect->sizeDelta = {0, 0};
  panelRect->anchoredPosition = {0, 0};
  EXPECT_EQ(knobRect->screenRect(), (Rect{{0, 0}, {400, 300}}));
}

// Elements made, moved to another canvas or destroyed between two reads: the next read knows.
TEST(UiPass, HierarchyEditsBetweenReadsAreSeen) {
  UiWorld w;
  auto& a = w.canvas("A", 1);
  auto& b = w.canvas("B", 0, 2);
  auto& box = w.box("Box", a.object(), {0, 0}, {50, 50});
  EXPECT_EQ(namesAt(w.engine, {10, 10}), (Names{"Box@A"}));

  box.transform().setParent(&b.object().transform());  // scale 2: now 100 pixels wide
  EXPECT_EQ(namesAt(w.engine, {80, 80}), (Names{"Box@B"}));
  EXPECT_EQ(box.rectangle()->screenRect(), (Rect{{0, 0}, {100, 100}}));
  EXPECT_EQ(box.rectangle()->rootCanvas(), &b);

  w.box("Cover", a.object(), {0, 0}, {200, 200});
  EXPECT_EQ(namesAt(w.engine, {10, 10}), (Names{"Cover@A", "Box@B"}));

  auto* group = box.object().addComponent<engine::ui::CanvasGroup>();
  group->blocksRaycasts = false;
  EXPECT_EQ(namesAt(w.engine, {10, 10}), (Names{"Cover@A"}));

  a.object().destroy();
  w.engine.step(1.0 / 60);
  EXPECT_EQ(namesAt(w.engine, {10, 10}), Names{});
  group->blocksRaycasts = true;
  EXPECT_EQ(namesAt(w.engine, {10, 10}), (Names{"Box@B"}));
}

// Rectangles that no running canvas holds still have a place: under no canvas in screen
// pixels, and in a scene that is still being built as in a running one.
TEST(UiPass, RectanglesOutsideTheRunningCanvasesAreLaidOutToo) {
  UiWorld w;
  auto& loose = w.element("Loose", w.scene().createObject("Holder"), {0, 0}, {1, 1}, {0, 0}, {-100, -100}, {50, 50});
  auto& inner = w.element("Inner", loose, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 10});
  inner.addComponent<engine::ui::Image>();
  auto* innerRect = inner.getComponent<engine::ui::Rectangle>();
  EXPECT_EQ(innerRect->screenRect(), (Rect{{395, 295}, {10, 10}}));
  EXPECT_EQ(innerRect->rootCanvas(), nullptr);
  EXPECT_EQ(innerRect->parentRectangle(), loose.getComponent<engine::ui::Rectangle>());
  EXPECT_EQ(namesAt(w.engine, {400, 300}), Names{});  // nothing under no canvas is hit

  engine::Scene staging(w.engine, "staging");
  auto& root = staging.createObject("Canvas");
  auto* canvas = root.addComponent<engine::ui::Canvas>();
  canvas->constantScale(2);
  root.addComponent<engine::ui::Rectangle>();
  auto& child = staging.createObject("Child", &root.transform());
  auto* r = child.addComponent<engine::ui::Rectangle>();
  r->anchorMin = r->anchorMax = r->pivot = {0, 0};
  r->sizeDelta = {10, 20};
  r->anchoredPosition = {5, 5};
  EXPECT_EQ(r->screenRect(), (Rect{{10, 10}, {20, 40}}));
  EXPECT_EQ(r->rootCanvas(), canvas);
  r->anchoredPosition = {10, 5};
  EXPECT_EQ(r->screenRect(), (Rect{{20, 10}, {20, 40}}));
}

}  // namespace
