// The main menu and the notice screen as a player meets them: the start button through the
// notice into "bangun", the waits and log lines on the way, quitting, and nothing pressed twice
// while the screen is dark.
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "flow_world.h"
#include "game/dialog/trigerteks.h"
#include "game/flow/MenuNavigation.h"
#include "game/flow/transisi.h"

namespace {

using engine::input::Key;
using flowtest::FlowWorld;
using flowtest::Folder;

float fadeOpacity(FlowWorld& w) {
  auto* fade = w.engine.find<transisi>();
  return fade && fade->canv ? fade->canv->alpha() : -1;
}

TEST(Menu, StartGoesThroughTheNoticeIntoBangunWithItsWaits) {
  Folder folder;
  FlowWorld w(folder, "menu");
  ASSERT_EQ(w.sceneName(), "menu");
  w.frame();
  EXPECT_EQ(w.engine.settings().getInt("pp", 7), 0)
      << "the menu stores 0 under \"pp\" when it is made";
  EXPECT_EQ(fadeOpacity(w), 0.0f) << "the menu shows at once";
  EXPECT_EQ(w.component<MenuNavigation>("Menu/Kolom").selected(), 1)
      << "\"Mulai\": continue is hidden";

  w.devices.keyDown(Key::Enter);
  w.frame();
  const long long pressed = w.engine.time().frame;
  w.devices.keyUp(Key::Enter);
  EXPECT_EQ(fadeOpacity(w), 1.0f) << "dark at once";
  w.frameUntil([&] { return w.logged("scene pindah ke peringatan"); }, FlowWorld::framesFor(7));
  EXPECT_EQ(w.frameOf("scene pindah ke peringatan") - pressed, FlowWorld::framesFor(6));
  w.frame();
  ASSERT_EQ(w.sceneName(), "peringatan");
  const long long noticeLoaded = w.engine.time().frame;

  // The notice: a key in its first five seconds is ignored.
  auto& prompt = w.component<trigerteks>("PromptLabel");
  w.seconds(2);
  w.tap(Key::Space);
  w.seconds(1);
  EXPECT_FALSE(prompt.teksmuncul);
  w.frameUntil([&] { return w.logged("pencet apapun untuk lanjut"); }, FlowWorld::framesFor(3));
  EXPECT_NEAR(w.frameOf("pencet apapun untuk lanjut") - noticeLoaded, FlowWorld::framesFor(5), 1);
  EXPECT_TRUE(prompt.teksmuncul);
  EXPECT_EQ(prompt.teks->text(), "Press any key to continue");  // translated: English by default
  w.frame();
  EXPECT_TRUE(w.object("PromptLabel/Teks").activeSelf());
  EXPECT_EQ(fadeOpacity(w), 0.0f) << "the notice's own fade has cleared";
  ASSERT_EQ(w.sceneName(), "peringatan") << "nothing moves on without a key";

  // A click counts as any key; it starts the five-second darkening, then "bangun" loads.
  w.devices.mouseDown(engine::input::MouseButton::Left);
  w.frame();
  w.devices.mouseUp(engine::input::MouseButton::Left);
  const long long key = w.engine.time().frame;
  EXPECT_FALSE(prompt.teksmuncul);
  EXPECT_TRUE(w.engine.find<transisi>()->fadein);
  w.frameUntil([&] { return w.sceneName() == "bangun"; }, FlowWorld::framesFor(7));
  ASSERT_EQ(w.sceneName(), "bangun");
  EXPECT_NEAR(w.engine.time().frame - key, FlowWorld::framesFor(5) + 1, 1);
  EXPECT_EQ(w.problems(), std::vector<std::string>{});
}

TEST(Menu, QuitLogsDarkensAndQuits) {
  Folder folder;
  FlowWorld w(folder, "menu");
  w.frame();
  w.clickOn("Menu/Kolom/Keluar");
  EXPECT_TRUE(w.logged("keluar game."));
  EXPECT_TRUE(w.engine.quitting());
  EXPECT_EQ(fadeOpacity(w), 1.0f);
}

TEST(Menu, NothingBehindTheDarkScreenCanBePressedAgain) {
  Folder folder;
  FlowWorld w(folder, "menu");
  w.frame();
  w.clickOn("Menu/Kolom/Mulai");
  ASSERT_EQ(fadeOpacity(w), 1.0f);
  // The dark panel catches the pointer, and the keys respect it.
  w.clickOn("Menu/Kolom/Pengaturan");
  w.tap(Key::Down);
  w.tap(Key::Enter);
  EXPECT_FALSE(w.object("Pengaturan/PauseScreen/Pengaturannn").activeSelf());
  EXPECT_TRUE(w.object("Menu/Kolom").activeSelf());
  w.frameUntil([&] { return w.sceneName() == "peringatan"; }, FlowWorld::framesFor(7));
  EXPECT_EQ(w.sceneName(), "peringatan");
  int started = 0;
  for (const std::string& line : w.infos()) started += line.rfind("scene pindah ke ", 0) == 0;
  EXPECT_EQ(started, 1);
}

TEST(Menu, TheSettingsPanelOpensAndClosesWithMouseAndKeys) {
  Folder folder;
  FlowWorld w(folder, "menu");
  w.frame();
  w.clickOn("Menu/Kolom/Pengaturan");
  EXPECT_TRUE(w.object("Pengaturan/PauseScreen/Pengaturannn").activeSelf());
  EXPECT_FALSE(w.object("Menu/Kolom").activeSelf());
  EXPECT_FALSE(w.object("Pengaturan/PauseScreen/Pengaturannn/Kepekaan").activeSelf())
      << "no player in the menu to look around with";
  auto& navigation = w.component<MenuNavigation>("Pengaturan/PauseScreen/Pengaturannn");
  EXPECT_EQ(navigation.selected(), 0);
  w.tap(Key::Up);  // wraps to the last item, "Kembali" (after the three options and the language)
  EXPECT_EQ(navigation.selected(), 4);
  w.tap(Key::Enter);
  EXPECT_FALSE(w.object("Pengaturan/PauseScreen/Pengaturannn").activeSelf());
  EXPECT_TRUE(w.object("Menu/Kolom").activeSelf());
  EXPECT_TRUE(w.object("Menu/Judul").activeSelf());
  auto& column = w.component<MenuNavigation>("Menu/Kolom");
  EXPECT_EQ(column.selected(), 2) << "back where the player left: \"Pengaturan\"";
  EXPECT_EQ(w.component<engine::ui::Image>("Menu/Kolom/Pengaturan").color, column.selectedColor);
  EXPECT_NE(w.component<engine::ui::Image>("Menu/Kolom/Mulai").color, column.selectedColor);
  EXPECT_EQ(w.engine.timeScale(), 1.0) << "the menu's settings never pause";
}

}  // namespace
