/*
 * Checks how a rectangle's anchors, pivot, size delta and anchored position become a place in
 * canvas units and then in screen pixels, and how a canvas works out the scale between the two.
 * Each test builds its own world, hangs elements under a canvas and reads the layout back without
 * stepping the engine in between. The last tests put the canvas on a plane in front of a camera,
 * where a rectangle also has a world position and can be tested through a chosen camera.
 */
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/visual/camera.h"
#include "ui_fixture.h"

using namespace uitest;
using engine::ui::Rect;

namespace {

// One row of the layout table. Anchors and pivot are fractions, sizeDelta and position are canvas
// units, and only the expected rectangle is in pixels.
struct LayoutCase {
  const char* what;
  float scale;
  glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, position;
  Rect screen;  // expected, pixels
};

// Screen 800 x 600. The element sits directly under the canvas, whose size is the screen
// divided by the scale factor.
TEST(UiRectangle, ScreenRectangleFollowsAnchorsPivotAndScale) {
  // Size is the parent's size times the anchor span, plus sizeDelta. The pivot point lies between
  // the anchors, at the pivot's fraction, plus position. In "stretch with margins" the width is
  // 800 - 40 = 760 and the left edge 400 - 0.5 * 760 = 20. In "scale 2 centred" the canvas is 400
  // units wide, so the left edge is 200 - 50 = 150 units, or 300 pixels.
  const LayoutCase cases[] = {
      {"centred box", 1, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {100, 50}, {0, 0}, {{350, 275}, {100, 50}}},
      {"pivot bottom left", 1, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {0, 0}, {{400, 300}, {100, 50}}},
      {"pivot top right", 1, {.5f, .5f}, {.5f, .5f}, {1, 1}, {100, 50}, {0, 0}, {{300, 250}, {100, 50}}},
      {"corner anchor with offset", 1, {0, 0}, {0, 0}, {0, 0}, {200, 200}, {20, 30}, {{20, 30}, {200, 200}}},
      {"top right anchor", 1, {1, 1}, {1, 1}, {1, 1}, {80, 40}, {-10, -10}, {{710, 550}, {80, 40}}},
      {"full stretch", 1, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {{0, 0}, {800, 600}}},
      {"stretch with margins", 1, {0, 0}, {1, 1}, {.5f, .5f}, {-40, -20}, {0, 0}, {{20, 10}, {760, 580}}},
      {"bottom strip", 1, {0, 0}, {1, 0}, {.5f, 0}, {0, 100}, {0, 0}, {{0, 0}, {800, 100}}},
      {"scale 2 centred", 2, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {100, 50}, {0, 0}, {{300, 250}, {200, 100}}},
      {"scale 2 offset in canvas units", 2, {0, 0}, {0, 0}, {0, 0}, {10, 10}, {20, 30}, {{40, 60}, {20, 20}}},
      {"scale 2 full stretch", 2, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {{0, 0}, {800, 600}}},
      {"scale 0.5 right half", 0.5f, {.5f, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0}, {{400, 0}, {400, 600}}},
  };
  for (const auto& c : cases) {
    UiWorld w;
    auto& canvas = w.canvas("Canvas", 0, c.scale);
    auto& o = w.element("E", canvas.object(), c.anchorMin, c.anchorMax, c.pivot, c.sizeDelta, c.position);
    Rect r = o.getComponent<engine::ui::Rectangle>()->screenRect();
    EXPECT_NEAR(r.min.x, c.screen.min.x, 1e-3) << c.what;
    EXPECT_NEAR(r.min.y, c.screen.min.y, 1e-3) << c.what;
    EXPECT_NEAR(r.size.x, c.screen.size.x, 1e-3) << c.what;
    EXPECT_NEAR(r.size.y, c.screen.size.y, 1e-3) << c.what;
  }
}

TEST(UiRectangle, ChildLaysOutInsideItsParentAndSkipsObjectsWithoutARectangle) {
  UiWorld w;
  auto& canvas = w.canvas("Canvas", 0, 2);  // canvas is 400 x 300 units
  auto& panel = w.element("Panel", canvas.object(), {0, 0}, {0, 0}, {0, 0}, {200, 100}, {50, 50});
  auto& plain = w.scene().createObject("Plain", &panel.transform());  // no rectangle
  // The anchors span the right half of Panel, since Plain has no rectangle to measure against: x
  // is 50 + 0.5 * 200 = 150 and the width 100, y is 50 + 10 = 60 and the height 100 - 20 = 80.
  // Scale 2 doubles all four on screen.
  auto& child = w.element("Child", plain, {.5f, 0}, {1, 1}, {0, 0}, {0, -20}, {0, 10});
  auto* r = child.getComponent<engine::ui::Rectangle>();
  Rect units = r->canvasRect();
  EXPECT_EQ(units, (Rect{{150, 60}, {100, 80}}));
  EXPECT_EQ(r->screenRect(), (Rect{{300, 120}, {200, 160}}));
  EXPECT_EQ(r->parentRectangle(), panel.getComponent<engine::ui::Rectangle>());
  EXPECT_EQ(r->rootCanvas(), &canvas);
}

TEST(UiRectangle, ContainsIncludesEdgesOnly) {
  UiWorld w;
  auto& canvas = w.canvas("Canvas");
  auto& img = w.box("Box", canvas.object(), {100, 100}, {50, 50});
  auto* r = img.rectangle();
  // The box spans 100..150 on both axes. Its extreme corners count as inside, a tenth of a pixel
  // past an edge does not.
  const std::pair<glm::vec2, bool> cases[] = {
      {{125, 125}, true}, {{100, 100}, true}, {{150, 150}, true},
      {{99.9f, 125}, false}, {{125, 150.1f}, false}, {{0, 0}, false},
  };
  for (auto [p, inside] : cases) EXPECT_EQ(r->contains(p), inside) << p.x << "," << p.y;
}

struct ScaleCase {
  glm::vec2 screen;
  float match;
  float expected;
};

TEST(UiCanvas, ScaleWithScreenSizeMatchesWidthHeightOrBetween) {
  // On a 1600 x 600 screen the width ratio is 2 and the height ratio 1. Match 0 takes the first, 1
  // the second, and 0.5 their geometric mean, sqrt(2 * 1), not the average 1.5.
  const ScaleCase cases[] = {
      {{800, 600}, 0, 1},      {{1600, 600}, 0, 2},     {{1600, 600}, 1, 1},
      {{1600, 600}, 0.5f, std::sqrt(2.0f)}, {{400, 1200}, 1, 2}, {{400, 1200}, 0, 0.5f},
      {{1600, 600}, 7, 1},  // match is kept within 0..1
  };
  for (const auto& c : cases) {
    UiWorld w;
    w.engine.screen() = {static_cast<int>(c.screen.x), static_cast<int>(c.screen.y)};
    auto& canvas = w.canvas("Canvas");
    canvas.scaleMode = engine::ui::ScaleMode::ScaleWithScreenSize;
    canvas.referenceResolution = {800, 600};
    canvas.matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas.scaleFactor(), c.expected, 1e-5) << c.screen.x << "x" << c.screen.y << " match " << c.match;
    // Whatever the scale, the canvas's width in units times that scale must come back to the
    // screen's width.
    EXPECT_NEAR(canvas.size().x * canvas.scaleFactor(), c.screen.x, 1e-3);
  }
}

TEST(UiCanvas, RefusesANonPositiveScaleAndNestedCanvasesAnswerForTheirRoot) {
  UiWorld w;
  engine::log::Capture capture;
  auto& root = w.canvas("Canvas", 0, 2);
  // Both calls must leave the scale at 2, because the canvas size is the screen divided by the
  // scale and zero would leave it undefined.
  root.constantScale(0);
  root.constantScale(-1);
  EXPECT_EQ(root.scaleFactor(), 2);
  auto& inner = w.element("Inner", root.object(), {0, 0}, {1, 1}, {.5f, .5f}, {0, 0});
  auto* nested = inner.addComponent<engine::ui::Canvas>();
  // Layout ignores this 5 because the root's scale governs the whole tree: Leaf's 10 units become
  // 20 pixels, not 50.
  nested->constantScale(5);
  EXPECT_FALSE(nested->isRoot());
  EXPECT_EQ(nested->root(), &root);
  EXPECT_EQ(nested->scaleFactor(), 2);
  auto& leaf = w.element("Leaf", inner, {0, 0}, {0, 0}, {0, 0}, {10, 10});
  // The search from an element stops at the closest canvas, even a nested one.
  EXPECT_EQ(engine::ui::Canvas::nearest(leaf), nested);
  EXPECT_EQ(leaf.getComponent<engine::ui::Rectangle>()->screenRect(), (Rect{{0, 0}, {20, 20}}));
}

// A screen-space camera canvas fills its camera's view: the rectangle's world corners lie on the
// plane in front of the camera, and seen through the camera they land on its screen rectangle.
TEST(UiRectangle, CameraCanvasPlacesElementsOnThePlaneInFrontOfTheCamera) {
  UiWorld w;
  auto& camObject = w.scene().createObject("Camera");
  camObject.transform().position({1, 2, 3});
  camObject.transform().eulerAngles({0, 30, 0});
  auto* cam = camObject.addComponent<engine::Camera>();
  cam->fieldOfView = 60;
  auto& canvas = w.canvas("Canvas");
  canvas.renderMode = engine::ui::RenderMode::ScreenSpaceCamera;
  canvas.camera = cam;
  canvas.planeDistance = 10;
  auto& img = w.box("Box", canvas.object(), {100, 100}, {200, 100});
  auto* r = img.rectangle();

  glm::vec3 world = r->worldPosition();
  // Undoing the camera's position and rotation gives the point in camera space, where z is the
  // depth along the view and must equal planeDistance.
  glm::vec3 local = glm::inverse(camObject.transform().rotation()) * (world - camObject.transform().position());
  EXPECT_NEAR(local.z, 10, 1e-3);
  glm::vec3 back = cam->worldToScreenPoint(world);
  EXPECT_NEAR(back.x, 100, 1e-2);  // the pivot is the bottom-left corner
  EXPECT_NEAR(back.y, 100, 1e-2);

  // The box covers 100..300 by 100..200 on screen, so all points but the first lie one pixel from
  // an edge.
  const std::pair<glm::vec2, bool> cases[] = {
      {{200, 150}, true}, {{101, 101}, true}, {{299, 199}, true}, {{99, 150}, false}, {{200, 201}, false}};
  for (auto [p, inside] : cases) {
    EXPECT_EQ(r->contains(p, cam), inside) << p.x << "," << p.y;
    EXPECT_EQ(r->contains(p), inside) << p.x << "," << p.y;  // the screen test agrees
  }
}

// Seen through another camera that looks away, the camera canvas's rectangle is not hit.
TEST(UiRectangle, ContainsThroughACameraThatLooksAwayMisses) {
  UiWorld w;
  auto& a = w.scene().createObject("A");
  auto* cam = a.addComponent<engine::Camera>();
  auto& b = w.scene().createObject("B");
  b.transform().eulerAngles({0, 180, 0});
  auto* away = b.addComponent<engine::Camera>();
  auto& canvas = w.canvas("Canvas");
  canvas.renderMode = engine::ui::RenderMode::ScreenSpaceCamera;
  canvas.camera = cam;
  // The box fills the screen, so its centre is hit through the canvas's own camera. The other
  // camera is turned half round and has the plane behind it.
  auto& img = w.box("Box", canvas.object(), {0, 0}, {800, 600});
  EXPECT_TRUE(img.rectangle()->contains({400, 300}, cam));
  EXPECT_FALSE(img.rectangle()->contains({400, 300}, away));
}

}  // namespace
