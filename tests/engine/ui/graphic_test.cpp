/*
 * Checks the values graphics are drawn with: image fill, opacity through nested groups, and label
 * text with and without markup. Fill and opacity go in through setters that keep them between 0
 * and 1, and the opacity of a graphic is worked out from its own colour and the groups above it.
 * Fill and label text are also written through reflection, which must end in the same state as the
 * direct calls.
 */
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/label.h"
#include "engine/ui/rich_label.h"
#include "ui_fixture.h"

using namespace uitest;

namespace {

// Values outside the range move to the nearer end, and NaN becomes 0. NaN needs its own row
// because it compares false with both limits.
TEST(UiImage, FillAmountIsKeptWithinZeroAndOne) {
  UiWorld w;
  auto* img = w.scene().createObject("I").addComponent<engine::ui::Image>();
  const std::pair<float, float> cases[] = {{0.3f, 0.3f}, {0, 0}, {1, 1}, {-0.5f, 0}, {1.7f, 1}, {std::nanf(""), 0}};
  for (auto [set, expected] : cases) {
    img->fillAmount(set);
    EXPECT_FLOAT_EQ(img->fillAmount(), expected) << set;
  }
  // Through the member model too, as scene data and game code set it.
  auto self = engine::reflect::Value::ref(img);
  // Writing 3 by member name must give 1, so this route has to pass through the same limit as the
  // setter.
  engine::reflect::typeOf<engine::ui::Image>().instanceMember("fillAmount").write(self, engine::reflect::Value::of(3.0f));
  EXPECT_FLOAT_EQ(img->fillAmount(), 1);
}

TEST(UiCanvasGroup, OpacityMultipliesThroughParentsUntilOneIgnoresThem) {
  UiWorld w;
  auto& c = w.canvas("Canvas");
  auto& outer = w.box("Outer", c.object(), {0, 0}, {10, 10});
  auto& inner = w.box("Inner", outer.object(), {0, 0}, {10, 10});
  auto& leaf = w.box("Leaf", inner.object(), {0, 0}, {10, 10});
  leaf.color.a = 0.5f;
  auto* g1 = outer.object().addComponent<engine::ui::CanvasGroup>();
  auto* g2 = inner.object().addComponent<engine::ui::CanvasGroup>();
  g1->alpha(0.5f);
  g2->alpha(0.4f);
  // The leaf's own 0.5 times the outer 0.5 and the inner 0.4 gives 0.1. The group function below
  // leaves out the colour, so the inner object gives 0.2.
  EXPECT_FLOAT_EQ(leaf.effectiveAlpha(), 0.5f * 0.5f * 0.4f);
  EXPECT_FLOAT_EQ(engine::ui::CanvasGroup::effectiveAlpha(inner.object()), 0.2f);
  // The inner group still applies its own 0.4 and only cuts off the groups above it, which leaves
  // 0.5 times 0.4.
  g2->ignoreParentGroups = true;
  EXPECT_FLOAT_EQ(leaf.effectiveAlpha(), 0.5f * 0.4f);
  g2->ignoreParentGroups = false;
  // A disabled group counts as if it were absent, so the result is the same 0.2 by another way.
  g1->enabled(false);
  EXPECT_FLOAT_EQ(leaf.effectiveAlpha(), 0.5f * 0.4f);
  g2->alpha(7);
  EXPECT_FLOAT_EQ(g2->alpha(), 1);
  g2->alpha(-1);
  EXPECT_FLOAT_EQ(leaf.effectiveAlpha(), 0);
}

// The translator and scene data reach both labels' texts by the name "text".
TEST(UiLabel, BothLabelsHaveAReadableAndWritableTextProperty) {
  UiWorld w;
  auto& o = w.scene().createObject("L");
  engine::ui::TextGraphic* labels[] = {o.addComponent<engine::ui::Label>(), o.addComponent<engine::ui::RichLabel>()};
  for (auto* label : labels) {
    auto self = engine::reflect::Value::ref(label);
    // The labels are held by their common base, so the type that owns the member is chosen by the
    // name of the object's real type.
    const auto& type = self.type()->name() == "Label" ? engine::reflect::typeOf<engine::ui::Label>()
                                                      : engine::reflect::typeOf<engine::ui::RichLabel>();
    auto found = type.instanceLookup("text");
    // Exactly one match is required before the first entry is used, so a second member named
    // "text" would fail here too.
    ASSERT_EQ(found.size(), 1u) << type.name();
    found[0]->write(self, engine::reflect::Value::of("halo <b>dunia</b>"));
    EXPECT_EQ(label->text(), "halo <b>dunia</b>");
    EXPECT_EQ(found[0]->read(self).toString(), "halo <b>dunia</b>");
  }
  // Both labels store the same text, but only the rich one removes tags from what it shows.
  EXPECT_EQ(labels[0]->visibleText(), "halo <b>dunia</b>");
  EXPECT_EQ(labels[1]->visibleText(), "halo dunia");
}

// Brackets that form no tag stay as they are, while a line break tag becomes a newline. In
// "<color>no value</color>" the opening part lacks its value and remains as text, yet the closing
// part is a tag by itself and is removed.
TEST(UiRichLabel, MarkupIsRemovedFromWhatIsDrawnAndOtherBracketsStay) {
  const std::pair<const char*, const char*> cases[] = {
      {"<color=#ff0000>merah</color> biasa", "merah biasa"},
      {"<size=30><b>BESAR</b></size>", "BESAR"},
      {"<COLOR=red>x</COLOR>", "x"},
      {"a<br>b", "a\nb"},
      {"1 < 2 and 3 > 2", "1 < 2 and 3 > 2"},
      {"<unknown>tag</unknown>", "<unknown>tag</unknown>"},
      {"<color>no value</color>", "<color>no value"},
      {"open <b", "open <b"},
      {"<font=\"Mono\">kode</font>", "kode"},
  };
  for (auto [in, out] : cases) EXPECT_EQ(engine::ui::RichLabel::stripMarkup(in), out) << in;
  auto tags = engine::ui::RichLabel::tags("<color=#ff0000>merah</color>");
  ASSERT_EQ(tags.size(), 2u);
  EXPECT_EQ(tags[0].name, "color");
  EXPECT_EQ(tags[0].value, "#ff0000");
  EXPECT_TRUE(tags[1].closing);
}

}  // namespace
