// DDOL, GameStart and PanelEnable in the fixture scenes.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "publisher/DDOL.h"
#include "publisher/GameStart.h"
#include "publisher/PanelEnable.h"
#include "publisher_world.h"

namespace {

using publishertest::PublisherWorld;

// Searches the active scene and then the kept one, so a count of one means a single copy across
// both. Needs a loaded scene, since the active scene's pointer is used unchecked.
std::vector<engine::SceneObject*> named(engine::Engine& e, const std::string& name) {
  std::vector<engine::SceneObject*> out;
  for (engine::Scene* s : {e.activeScene(), &e.keptScene()})
    for (const auto& o : s->objects())
      if (o->name() == name) out.push_back(o.get());
  return out;
}

TEST(DDOL, ASceneLoadedThreeTimesLeavesOneCopyTheFirst) {
  PublisherWorld w;
  w.load("ddol");
  ASSERT_EQ(named(w.engine, "Simpan").size(), 1u);
  // Held across both reloads, to show that the survivor is this very object and not a newer one of
  // the same name.
  engine::Handle<engine::SceneObject> first(named(w.engine, "Simpan")[0]);
  EXPECT_EQ(&first->scene(), &w.engine.keptScene());
  EXPECT_EQ(named(w.engine, "Anak").size(), 1u);  // its children go with it
  w.load("ddol");
  w.load("ddol");
  w.frame();
  EXPECT_EQ(named(w.engine, "Simpan"), (std::vector<engine::SceneObject*>{first.get()}));
  EXPECT_EQ(named(w.engine, "Anak").size(), 1u);
  EXPECT_EQ(named(w.engine, "Biasa").size(), 1u);  // the scene's own objects load as usual
  EXPECT_EQ(DDOL::Scenes().count("ddol@" + w.tag), 1u);
}

TEST(DDOL, OfTwoInOneSceneOnlyTheFirstToWakeSurvives) {
  PublisherWorld w;
  w.load("ddol_dua");
  w.frame();
  EXPECT_EQ(named(w.engine, "Pertama").size(), 1u);
  EXPECT_TRUE(named(w.engine, "Kedua").empty());
}

// Returning to "ddol" after "ddol_lain" checks that the first name is still remembered once a
// second has been added.
TEST(DDOL, ScenesOfDifferentNamesKeepOneEach) {
  PublisherWorld w;
  w.load("ddol");
  w.load("ddol_lain");
  w.load("ddol");
  w.frame();
  EXPECT_EQ(named(w.engine, "Simpan").size(), 1u);
  EXPECT_EQ(named(w.engine, "Lain").size(), 1u);
}

// The scene's name stays remembered after its kept object is gone, so the copy that the reload
// brings is dropped too and none remains.
TEST(DDOL, AKeptCopyDestroyedOtherwiseIsNotReplaced) {
  PublisherWorld w;
  w.load("ddol");
  named(w.engine, "Simpan")[0]->destroy();
  w.frame();
  w.load("ddol");
  w.frame();
  EXPECT_TRUE(named(w.engine, "Simpan").empty());
}

TEST(GameStart, TheStartButtonAsksForTheSecondInterstitialAndThenTheBox) {
  PublisherWorld w;
  w.load("publisher");
  w.frame();
  // Counted after the load, so that requests made while the scene starts stay out of the
  // comparison.
  const std::size_t before = w.sdk().requests().size();
  w.click({400, 160});  // "Mulai", low on the left of a 1920 x 1080 screen
  EXPECT_EQ(w.requests(before), (std::vector<std::string>{"Interstitial2 []", "Box []"}));
  // Pressing directly, without the pointer, adds the same pair again: 2 + 2 = 4.
  w.component<engine::ui::Button>("Menu/Mulai").press();
  EXPECT_EQ(w.requests(before).size(), 4u);
}

TEST(GameStart, WithoutAButtonItSaysSo) {
  PublisherWorld w;
  w.load("kosong");
  engine::SceneObject& o = w.engine.activeScene()->createObject("Mulai");
  // No frame runs before the check, so the message has to be logged while the component is being
  // added.
  o.addComponent<GameStart>();
  EXPECT_TRUE(w.log.contains("Mulai (GameStart): no Button on this scene object to listen to"));
}

TEST(GameStart, AButtonThatOutlivesItAsksForNothing) {
  PublisherWorld w;
  w.load("publisher");
  w.frame();
  const std::size_t before = w.sdk().requests().size();
  // Only the GameStart component goes; the Button stays and can still be pressed, so a request
  // here would come from a listener left behind.
  w.component<GameStart>("Menu/Mulai").destroy();
  w.frame();
  w.component<engine::ui::Button>("Menu/Mulai").press();
  EXPECT_TRUE(w.requests(before).empty());
}

struct PanelCase {
  const char* panel;
  const char* opened;  // the request when it opens; closing asks for Interstitial2
  // GoogleTest prints the parameter through this, so a failing case shows its panel's name.
  friend void PrintTo(const PanelCase& c, std::ostream* os) { *os << c.panel; }
};

class PanelEnableTest : public ::testing::TestWithParam<PanelCase> {};

TEST_P(PanelEnableTest, AsksOnOpeningAndOnClosing) {
  PublisherWorld w;
  w.load("publisher");
  w.frame();
  engine::SceneObject& panel = w.object(std::string("Menu/") + GetParam().panel);
  const std::size_t before = w.sdk().requests().size();
  // No frame runs between the two calls, so both requests must be made inside setActive, opening
  // first.
  panel.setActive(true);
  panel.setActive(false);
  EXPECT_EQ(w.requests(before), (std::vector<std::string>{GetParam().opened, "Interstitial2 []"}));
}

// The first two names differ only in the case of their first letter yet expect different requests,
// so the comparison must stay case-sensitive.
INSTANTIATE_TEST_SUITE_P(Panels, PanelEnableTest,
                         ::testing::Values(PanelCase{"Pengaturannn", "Interstitial []"},
                                           PanelCase{"pengaturannn", "Interstitial2 []"},
                                           PanelCase{"Tentang", "Interstitial2 []"}));

}  // namespace
