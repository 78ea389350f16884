#include "engine/core/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/raycast.h"
#include "engine/visual/camera.h"
#include "ui_fixture.h"

using namespace uitest;

namespace {

std::vector<std::string> namesAt(engine::Engine& e, glm::vec2 p) {
  std::vector<engine::ui::RaycastResult> hits;
  engine::ui::raycastAll(e, p, hits);
  std::vector<std::string> names;
  for (auto& h : hits) names.push_back(h.object->name());
  return names;
}

using Names = std::vector<std::string>;

// Two root canvases: "Back" (sort order 0) and "Front" (sort order 5, made first). In Back, a
// panel with two overlapping children; later siblings and children are in front.
TEST(UiRaycast, ResultsComeFrontToBackInDrawOrder) {
  UiWorld w;
  auto& front = w.canvas("Front", 5);
  auto& back = w.canvas("Back", 0);
  auto& panel = w.box("Panel", back.object(), {0, 0}, {400, 400});
  w.box("First", panel.object(), {0, 0}, {200, 200});
  auto& second = w.box("Second", panel.object(), {100, 100}, {200, 200});
  w.box("Grandchild", second.object(), {0, 0}, {50, 50});  // relative to Second: 100..150
  w.box("Top", front.object(), {120, 120}, {20, 20});

  const std::pair<glm::vec2, Names> cases[] = {
      {{50, 50}, {"First", "Panel"}},
      {{160, 160}, {"Second", "First", "Panel"}},
      {{110, 110}, {"Grandchild", "Second", "First", "Panel"}},
      {{130, 130}, {"Top", "Grandchild", "Second", "First", "Panel"}},
      {{350, 350}, {"Panel"}},
      {{500, 500}, {}},
  };
  for (auto& [p, expected] : cases) EXPECT_EQ(namesAt(w.engine, p), expected) << p.x << "," << p.y;
}

TEST(UiRaycast, EqualSortOrderPutsTheLaterCanvasInFrontAndOverlaysBeforeCameraCanvases) {
  UiWorld w;
  auto& camObject = w.scene().createObject("Cam");
  auto* cam = camObject.addComponent<engine::Camera>();
  auto& world = w.canvas("World", 100);
  world.renderMode = engine::ui::RenderMode::ScreenSpaceCamera;
  world.camera = cam;
  world.planeDistance = 5;
  auto& a = w.canvas("A", 1);
  auto& b = w.canvas("B", 1);
  w.box("InWorld", world.object(), {0, 0}, {100, 100});
  w.box("InA", a.object(), {0, 0}, {100, 100});
  w.box("InB", b.object(), {0, 0}, {100, 100});
  EXPECT_EQ(namesAt(w.engine, {50, 50}), (Names{"InB", "InA", "InWorld"}));

  // A camera canvas whose camera is gone is drawn as an overlay.
  camObject.destroy();
  w.engine.step(1.0 / 60);
  EXPECT_EQ(namesAt(w.engine, {50, 50}), (Names{"InWorld", "InB", "InA"}));
}

// Graphics that are switched off, or that let the pointer through, are skipped; transparent
// ones are not.
TEST(UiRaycast, OnlyGraphicsThatCanBeHitAreReturned) {
  UiWorld w;
  auto& canvas = w.canvas("Canvas");
  auto& bottom = w.box("Bottom", canvas.object(), {0, 0}, {100, 100});
  w.box("Disabled", canvas.object(), {0, 0}, {100, 100}).enabled(false);
  w.box("PassThrough", canvas.object(), {0, 0}, {100, 100}).raycastTarget = false;
  w.box("Inactive", canvas.object(), {0, 0}, {100, 100}).object().setActive(false);
  auto& clear = w.box("Clear", canvas.object(), {0, 0}, {100, 100});
  clear.color = {1, 1, 1, 0};
  auto& grouped = w.box("Grouped", canvas.object(), {0, 0}, {100, 100});
  w.box("UnderGroup", grouped.object(), {0, 0}, {100, 100});
  auto* group = grouped.object().addComponent<engine::ui::CanvasGroup>();
  group->alpha(0);
  EXPECT_EQ(namesAt(w.engine, {50, 50}), (Names{"UnderGroup", "Grouped", "Clear", "Bottom"}));

  group->blocksRaycasts = false;
  EXPECT_EQ(namesAt(w.engine, {50, 50}), (Names{"Clear", "Bottom"}));
  group->enabled(false);  // a disabled group has no say
  EXPECT_EQ(namesAt(w.engine, {50, 50}), (Names{"UnderGroup", "Grouped", "Clear", "Bottom"}));

  // A graphic hidden by disabling it (as control groups are hidden) is no longer hit.
  clear.enabled(false);
  bottom.enabled(false);
  EXPECT_EQ(namesAt(w.engine, {50, 50}), (Names{"UnderGroup", "Grouped"}));
  canvas.enabled(false);
  EXPECT_EQ(namesAt(w.engine, {50, 50}), Names{});
}

TEST(UiRaycast, ReusedResultListIsEmptiedFirst) {
  UiWorld w;
  auto& canvas = w.canvas("Canvas");
  w.box("Box", canvas.object(), {0, 0}, {10, 10});
  std::vector<engine::ui::RaycastResult> hits;
  engine::ui::raycastAll(w.engine, {5, 5}, hits);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].canvas, &canvas);
  engine::ui::raycastAll(w.engine, {50, 50}, hits);
  EXPECT_TRUE(hits.empty());
}

}  // namespace
