/*
 * Checks that a scene of canvases, images and labels becomes the right triangles, texture
 * coordinates, colours and batches. Each test arranges a small world, calls build with a stub
 * texture source and reads back the vertices and batches. Some tests change the scene and build
 * again into the same geometry object, so a build must replace the earlier result. The last test
 * also compares the drawn alpha with the ray cast and with the groups' own functions, which must
 * agree.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "../../ui/ui_fixture.h"
#include "engine/core/scene_object.h"
#include "engine/render/font.h"
#include "engine/render/ui_geometry.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/label.h"
#include "engine/ui/raycast.h"

namespace {

using namespace engine::render;

// Gives out fixed numbers without loading any image: 1 for plain white, 2 for the sprite "known"
// and 3 for the font atlas. A batch's texture number therefore tells where its picture came from.
class Textures : public UiTextures {
 public:
  unsigned white() override { return 1; }
  unsigned texture(const std::string& name, glm::vec2& size) override {
    size = {64, 32};
    return name == "known" ? 2 : 0;
  }
  // The requested name is ignored. The default font is loaded once and shared; if loading fails
  // the result is null, though the atlas number is still set.
  const Font* font(const std::string&, unsigned& atlas) override {
    static std::string error;
    static std::optional<Font> f = Font::load(Font::defaultPath(), error);
    atlas = 3;
    return f ? &*f : nullptr;
  }
};

struct Area {
  float area = 0;
  glm::vec2 centroid{0};
};
// Takes each three consecutive vertices as a triangle and adds up the areas, weighting each
// triangle's centre by its area. The absolute value makes the winding irrelevant. Overlapping
// triangles would count twice, so the sum also reveals doubled coverage.
Area areaOf(const UiGeometry& g) {
  Area a;
  const auto& v = g.vertices();
  for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
    glm::vec2 p = v[i].position, q = v[i + 1].position, r = v[i + 2].position;
    float t = std::abs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) / 2;
    a.area += t;
    a.centroid += t * (p + q + r) / 3.0f;
  }
  // With nothing drawn the area is 0; skipping the division leaves the centroid at (0, 0).
  if (a.area > 0) a.centroid /= a.area;
  return a;
}

TEST(RenderUi, RadialFillCoversItsShareFromItsOriginInItsDirection) {
  uitest::UiWorld world;
  auto& canvas = world.canvas("Canvas");
  auto& image = world.box("Eye", canvas.object(), {100, 100}, {200, 100});
  image.fillMethod = engine::ui::FillMethod::Radial;
  Textures textures;
  UiGeometry g;
  // The amount is a share of the full turn; at multiples of an eighth (the corners' angles) that
  // is also the share of the area.
  struct Case {
    float amount;
    int origin;
    bool clockwise;
    glm::vec2 side;  // where the filled part's centroid lies from the centre (sign per axis; 0 any)
  };
  // Origins 0, 1, 2 and 3 are bottom, right, top and left. A quarter from the top going clockwise
  // fills the upper right, {1, 1}; seven eighths from the left leave a gap at the lower left, so
  // the centroid moves right.
  for (Case c : {Case{0.25f, 2, true, {1, 1}}, Case{0.25f, 2, false, {-1, 1}}, Case{0.5f, 0, true, {-1, 0}},
                 Case{0.125f, 1, true, {1, -1}}, Case{0.875f, 3, true, {1, 0}}, Case{1, 0, true, {0, 0}},
                 Case{0, 0, true, {0, 0}}}) {
    SCOPED_TRACE(testing::Message() << c.amount << " from " << c.origin << (c.clockwise ? " clockwise" : ""));
    image.fillAmount(c.amount);
    image.fillOrigin = c.origin;
    image.fillClockwise = c.clockwise;
    g.build(world.engine, textures);
    Area a = areaOf(g);
    // For an amount of 0.125 this expects 2500 of the image's 20000 square units.
    EXPECT_NEAR(a.area, c.amount * 200 * 100, 1.0f);
    const glm::vec2 centre{200, 150};
    for (int k = 0; k < 2; ++k) {
      if (c.side[k] != 0) {
        // Multiplying by the sign lets one comparison serve both directions: the centroid must lie
        // more than 5 units towards the named side.
        EXPECT_GT((a.centroid[k] - centre[k]) * c.side[k], 5) << "axis " << k;
      }
    }
  }
}

TEST(RenderUi, LinearFillsAndTheirTextureCoordinates) {
  uitest::UiWorld world;
  auto& canvas = world.canvas("Canvas");
  auto& image = world.box("Bar", canvas.object(), {0, 0}, {300, 20});
  image.sprite = "known";
  Textures textures;
  UiGeometry g;
  struct Case {
    engine::ui::FillMethod method;
    int origin;
    glm::vec2 min, max, uvMin, uvMax;
  };
  // A half fill cuts the texture and does not squeeze it: from the left, x runs 0 to 150 and u 0
  // to 0.5. Origin 1 starts at the right for horizontal fills and at the top for vertical ones.
  for (Case c : {Case{engine::ui::FillMethod::Horizontal, 0, {0, 0}, {150, 20}, {0, 0}, {0.5f, 1}},
                 Case{engine::ui::FillMethod::Horizontal, 1, {150, 0}, {300, 20}, {0.5f, 0}, {1, 1}},
                 Case{engine::ui::FillMethod::Vertical, 1, {0, 10}, {300, 20}, {0, 0.5f}, {1, 1}}}) {
    image.fillMethod = c.method;
    image.fillOrigin = c.origin;
    image.fillAmount(0.5f);
    g.build(world.engine, textures);
    ASSERT_EQ(g.vertices().size(), 6u);
    ASSERT_EQ(g.batches().size(), 1u);
    EXPECT_EQ(g.batches()[0].texture, 2u);
    // The two triangles share a diagonal, and vertices 0 and 2 are its ends, the lower-left and
    // upper-right corners.
    EXPECT_EQ(g.vertices()[0].position, c.min);
    EXPECT_EQ(g.vertices()[2].position, c.max);
    EXPECT_EQ(g.vertices()[0].uv, c.uvMin);
    EXPECT_EQ(g.vertices()[2].uv, c.uvMax);
  }
}

TEST(RenderUi, DrawOrderOpacityAndHiddenGraphics) {
  uitest::UiWorld world;
  // The front canvas is made first but has the higher order, so drawing in order of creation would
  // fail the checks below.
  auto& front = world.canvas("Front", 5);
  auto& back = world.canvas("Back", 0);
  auto& a = world.box("A", front.object(), {0, 0}, {10, 10});
  auto& b = world.box("B", back.object(), {0, 0}, {10, 10});
  auto& panel = world.box("Panel", back.object(), {20, 0}, {10, 10});
  auto& child = world.box("Child", panel.object(), {0, 0}, {5, 5});
  auto* group = panel.object().addComponent<engine::ui::CanvasGroup>();
  group->alpha(0.5f);
  child.color = {1, 1, 1, 0.5f};
  a.color = {1, 0, 0, 1};
  b.color = {0, 1, 0, 1};
  Textures textures;
  UiGeometry g;
  g.build(world.engine, textures);
  const auto& v = g.vertices();
  // Four images of six vertices each, so 0, 6, 12 and 18 are the first vertices of B, Panel, Child
  // and A.
  ASSERT_EQ(v.size(), 24u);
  // Back canvas first (its image, then the panel, then the panel's child), the front one last.
  EXPECT_EQ(v[0].color, b.color);
  EXPECT_FLOAT_EQ(v[6].color.a, 0.5f);
  // The child's own 0.5 times the 0.5 of the group on its parent.
  EXPECT_FLOAT_EQ(v[12].color.a, 0.25f);
  EXPECT_EQ(v[18].color, a.color);
  EXPECT_EQ(g.batches().size(), 1u);  // one texture: one batch
  // A disabled graphic and an inactive object draw nothing; a group at 0 hides its subtree.
  b.enabled(false);
  a.object().setActive(false);
  group->alpha(0);
  g.build(world.engine, textures);
  EXPECT_TRUE(g.vertices().empty());
}

TEST(RenderUi, LabelsDrawTheirVisibleCharactersWithTheAtlas) {
  uitest::UiWorld world;
  auto& canvas = world.canvas("Canvas");
  auto& o = world.element("Label", canvas.object(), {0, 0}, {0, 0}, {0, 0}, {300, 40});
  auto* label = o.addComponent<engine::ui::Label>();
  label->text("<b>Hi</b>");  // a plain label draws markup as written
  Textures textures;
  UiGeometry g;
  g.build(world.engine, textures);
  // "<b>Hi</b>" has nine characters, and each is drawn as a quad of six vertices.
  EXPECT_EQ(g.vertices().size(), 9u * 6);
  ASSERT_EQ(g.batches().size(), 1u);
  EXPECT_EQ(g.batches()[0].texture, 3u);
}

// The drawing, the ray cast and the canvas groups' own functions combine groups by one rule:
// alphas multiply, one group that lets ray casts through is enough, and a group that ignores its
// parents shuts out the groups above its element (not the element's other groups).
TEST(RenderUi, DrawingRayCastAndGroupsCombineGroupsAlike) {
  struct Case {
    const char* what;
    float outerAlpha;
    bool outerBlocks;
    float firstAlpha;
    bool firstIgnores;
    float secondAlpha;  // < 0: no second group
    bool secondIgnores;
    float alpha;  // the leaf's, drawn
    bool hit;
  };
  // In the third case the outer 0.5 is shut out and 0.4 remains. In the last, the second group
  // shuts out the outer one but not its neighbour: 0.5 * 0.4 is 0.2, where counting the outer
  // group too would give 0.1.
  const Case cases[] = {
      {"alphas multiply", 0.5f, true, 0.5f, false, -1, false, 0.25f, true},
      {"a group above lets ray casts through", 0.5f, false, 1, false, -1, false, 0.5f, false},
      {"ignoring the parents shuts out the group above", 0.5f, false, 0.4f, true, -1, false, 0.4f, true},
      {"the element's other group still counts", 0.5f, true, 0.5f, false, 0.4f, true, 0.2f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    uitest::UiWorld world;
    auto& canvas = world.canvas("Canvas");
    auto& outer = world.box("Outer", canvas.object(), {0, 0}, {100, 100});
    auto& inner = world.box("Inner", outer.object(), {0, 0}, {100, 100});
    auto& leaf = world.box("Leaf", inner.object(), {10, 10}, {10, 10});
    // With both parent images disabled, the leaf alone can be drawn or hit. The groups added to
    // the same objects still take effect.
    outer.enabled(false);
    inner.enabled(false);
    auto* og = outer.object().addComponent<engine::ui::CanvasGroup>();
    og->alpha(c.outerAlpha);
    og->blocksRaycasts = c.outerBlocks;
    auto* first = inner.object().addComponent<engine::ui::CanvasGroup>();
    first->alpha(c.firstAlpha);
    first->ignoreParentGroups = c.firstIgnores;
    if (c.secondAlpha >= 0) {
      auto* second = inner.object().addComponent<engine::ui::CanvasGroup>();
      second->alpha(c.secondAlpha);
      second->ignoreParentGroups = c.secondIgnores;
    }
    Textures textures;
    UiGeometry g;
    g.build(world.engine, textures);
    ASSERT_EQ(g.vertices().size(), 6u);
    // The parents sit at (0, 0), so the leaf covers 10 to 20 on both axes and the ray cast at (15,
    // 15) lands inside it.
    EXPECT_EQ(g.vertices()[0].position, glm::vec2(10, 10));
    EXPECT_FLOAT_EQ(g.vertices()[0].color.a, c.alpha);
    EXPECT_FLOAT_EQ(leaf.effectiveAlpha(), c.alpha);
    std::vector<engine::ui::RaycastResult> hits;
    engine::ui::raycastAll(world.engine, {15, 15}, hits);
    // A hit is expected exactly when the combined groups block ray casts, so the cast and the
    // group function are held to the same value.
    EXPECT_EQ(!hits.empty(), c.hit);
    EXPECT_EQ(engine::ui::CanvasGroup::effectiveBlocksRaycasts(leaf.object()), c.hit);
  }
}

}  // namespace
