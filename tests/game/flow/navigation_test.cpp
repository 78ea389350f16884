// Menu navigation with keys, d-pad, stick and the mouse, and hints that follow the device in use.
#include "engine/ui/image.h"
#include "engine/ui/rectangle.h"
#include "flow_world.h"
#include "game/flow/DeviceHint.h"
#include "game/flow/MenuNavigation.h"

namespace {

using engine::input::Key;
using engine::input::PadButton;
using flowtest::FlowWorld;
using flowtest::Folder;

// Plays the menu scene through key, pad, stick, mouse and touch input, one fixed frame at a time,
// and reads back which item MenuNavigation has selected and which text DeviceHint shows. Each test
// builds its own MenuWorld on a fresh folder, so no checkpoint is stored and the selection starts
// on item 1. Input is set on the devices first and takes effect in the next frame, so a check
// placed before that frame would still see the old state.
constexpr const char* column = "Menu/Kolom";

// The member order matters: the world reads the folder's files, and `nav` refers into the world.
// Destruction runs the other way, so the engine shuts down before its folder is removed.
struct MenuWorld {
  Folder folder;
  FlowWorld w{folder, "menu"};
  MenuNavigation& nav = w.component<MenuNavigation>(column);
  MenuWorld() { w.frame(); }
  // Press and release get a frame each, so two calls in a row count as two separate presses.
  void pad(PadButton b) {
    w.devices.padDown(b);
    w.frame();
    w.devices.padUp(b);
    w.frame();
  }
  engine::Color colour(const char* item) {
    return w.component<engine::ui::Image>(std::string(column) + "/" + item).color;
  }
};

TEST(MenuNavigation, KeysAndTheDpadMovePastWhatCannotBeUsedAndWrapAround) {
  MenuWorld m;
  // Items: Lanjutkan (hidden without a checkpoint), Mulai, Pengaturan, Keluar.
  EXPECT_EQ(m.nav.selected(), 1);
  // Taken while "Pengaturan" is not selected. It is later compared with "Mulai", so the two items
  // must share one unselected colour.
  const engine::Color normal = m.colour("Pengaturan");
  EXPECT_EQ(m.colour("Mulai"), m.nav.selectedColor);
  struct Step {
    std::function<void()> input;
    int selected;
  };
  // From 1 the selection goes 2, 3, then over the end and past hidden item 0 to 1, back up to 3,
  // 2, 1, and down to 2. The test ends on "Pengaturan", which the A button then presses.
  const Step steps[] = {
      {[&] { m.w.tap(Key::Down); }, 2}, {[&] { m.w.tap(Key::S); }, 3},
      {[&] { m.w.tap(Key::Down); }, 1},  // wraps, past the hidden continue
      {[&] { m.w.tap(Key::Up); }, 3},   {[&] { m.pad(PadButton::DpadUp); }, 2},
      {[&] { m.w.tap(Key::W); }, 1},    {[&] { m.pad(PadButton::DpadDown); }, 2},
  };
  for (const Step& s : steps) {
    s.input();
    EXPECT_EQ(m.nav.selected(), s.selected) << "step " << (&s - steps);
  }
  EXPECT_EQ(m.colour("Pengaturan"), m.nav.selectedColor);
  EXPECT_EQ(m.colour("Mulai"), normal) << "the colour comes back when the selection moves on";

  m.pad(PadButton::A);  // presses "Pengaturan"
  EXPECT_TRUE(m.w.object("Pengaturan/PauseScreen/Pengaturannn").activeSelf());
}

TEST(MenuNavigation, TheStickMovesOnceThenRepeatsWhileHeld) {
  MenuWorld m;
  m.w.devices.stick({0, -1});
  m.w.frame();
  EXPECT_EQ(m.nav.selected(), 2);
  // At 64 frames a second this is 19 frames and the next wait is 13. With the first frame the
  // stick is held for 33 frames, about half a second, in which exactly one repeat may fall: a
  // second would wrap from 3 to 1.
  m.w.seconds(0.3);
  EXPECT_EQ(m.nav.selected(), 2) << "no repeat before the first pause has passed";
  m.w.seconds(0.2);
  EXPECT_EQ(m.nav.selected(), 3);
  // A frame at the centre ends the hold, so the push upwards counts as a new one and moves at
  // once, from 3 to 2.
  m.w.devices.stick({0, 0});
  m.w.frame();
  m.w.devices.stick({0, 0.9f});
  m.w.frame();
  EXPECT_EQ(m.nav.selected(), 2);
}

TEST(MenuNavigation, TheMouseOverAnItemSelectsIt) {
  MenuWorld m;
  const glm::vec2 quit =
      m.w.component<engine::ui::Rectangle>(std::string(column) + "/Keluar").screenRect().center();
  m.w.devices.mouseAt(quit);
  m.w.frame();
  EXPECT_EQ(m.nav.selected(), 1) << "placing the pointer is no movement";
  m.w.devices.mouseMove({3, 0});
  m.w.frame();
  EXPECT_EQ(m.nav.selected(), 3);
  m.w.devices.mouseMove({0, 300});  // over nothing of the column
  m.w.frame();
  EXPECT_EQ(m.nav.selected(), 3);
  // Enter acts on the item the mouse selected, even though the pointer has left it.
  m.w.tap(Key::Enter);
  EXPECT_TRUE(m.w.engine.quitting());
}

TEST(DeviceHint, TheHintSaysWhatTheDeviceInUseDoes) {
  MenuWorld m;
  auto& hint = m.w.component<DeviceHint>("Menu/Petunjuk");
  auto text = [&] { return m.w.component<engine::ui::RichLabel>("Menu/Petunjuk").text(); };
  m.w.devices.mouseMove({1, 0});
  m.w.frame();
  EXPECT_EQ(text(), hint.keyboard);
  m.pad(PadButton::B);
  EXPECT_EQ(text(), hint.gamepad);
  m.w.devices.mouseMove({1, 1});
  m.w.frame();
  EXPECT_EQ(text(), hint.keyboard);
  m.w.devices.touchDown(3, {640, 600});
  m.w.frame();
  m.w.devices.touchUp(3, {640, 600});
  m.w.frame(2);
  EXPECT_EQ(text(), hint.touch) << "the last device used counts until another is used";
  m.w.devices.stick({0.2f, 0});  // a resting stick's drift is no use
  m.w.frame();
  EXPECT_EQ(text(), hint.touch);

  // The device in use outlives the scene: the next scene's hints start with it.
  m.w.engine.loadScene("kamar");
  m.w.frame(2);
  // Both components are looked up again by path, because `hint` is bound to the menu's component
  // and the new scene's hint has its own texts.
  EXPECT_EQ(m.w.component<engine::ui::RichLabel>("HUD/Petunjuk").text(),
            m.w.component<DeviceHint>("HUD/Petunjuk").touch);
}

}  // namespace
