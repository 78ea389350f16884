// The dialog triggers in a small scene of the test room's folder: the volume that vanishes when
// the player walks out, "Space" as a second start, and the follow-up dialog after a delay.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "game/dialog/dialglgi.h"
#include "game/dialog/dmanagerkeren.h"
#include "game/dialog/trigerdkeren.h"
#include "tests/game/player/room_world.h"

namespace {

using engine::input::Key;
using roomtest::RoomWorld;

struct Triggers : RoomWorld {
  dmanagerkeren& knock = component<dmanagerkeren>("Dialogs/Knock");
  dmanagerkeren& first = component<dmanagerkeren>("Dialogs/First");
  dmanagerkeren& second = component<dmanagerkeren>("Dialogs/Second");
  Triggers() : RoomWorld("triggers") { gamepadOnly(); }

  void space() {
    devices.keyDown(Key::Space);
    frame();
    devices.keyUp(Key::Space);
    frame();
  }
  // Types the running line out and gives the continue press.
  void finish(dmanagerkeren& d) {
    frameUntil([&] { return object("HUD/Dialog/Panel/Next").activeSelf(); }, 1000);
    click();
    ASSERT_FALSE(d.dialoglgimulai);
  }
};

TEST(DialogTriggers, TheKnockVolumeStartsOnEntryAndIsGoneAfterTheFirstExit) {
  Triggers w;
  w.devices.stick({0, 1});
  w.frameUntil([&] { return w.knock.dialoglgimulai; }, RoomWorld::framesFor(2));
  ASSERT_TRUE(w.knock.dialoglgimulai);
  w.frameUntil([&] { return !w.object("Knock").activeSelf(); }, RoomWorld::framesFor(2));
  EXPECT_FALSE(w.object("Knock").activeSelf()) << "hidden on the way out";
  EXPECT_GT(w.body().z, 1.0f);
  w.devices.stick({0, 0});
  w.finish(w.knock);

  // Back through where it stood: nothing, not even by "Space".
  w.devices.stick({0, -1});
  w.frame(RoomWorld::framesFor(1.5));
  w.devices.stick({0, 0});
  w.space();
  EXPECT_FALSE(w.knock.dialoglgimulai);
}

TEST(DialogTriggers, SpaceStartsTheKnockAnywhereAndIsRefusedWhileItRuns) {
  Triggers w;
  engine::log::Capture log;
  w.space();
  EXPECT_TRUE(w.knock.dialoglgimulai) << "far from the volume";
  w.frame(3);
  const std::string typed = w.component<engine::ui::RichLabel>("HUD/Dialog/Panel/Text").text();
  w.space();
  EXPECT_EQ(log.count("selesain dulu dialognya!"), 1);
  EXPECT_TRUE(w.knock.dialoglgimulai);
  EXPECT_NE(w.component<engine::ui::RichLabel>("HUD/Dialog/Panel/Text").text(), "") << typed;

  w.component<trigerdkeren>("Knock").mencet = false;
  w.finish(w.knock);
  w.space();
  EXPECT_FALSE(w.knock.dialoglgimulai) << "without mencet Space starts nothing";
}

TEST(DialogTriggers, TheFollowUpStartsItsDelayAfterEveryEndOfTheFirst) {
  Triggers w;
  for (int run = 0; run < 2; ++run) {
    w.first.mulaidialg();
    w.finish(w.first);
    const double ended = w.engine.time().now;
    w.frameUntil([&] { return w.second.dialoglgimulai; }, RoomWorld::framesFor(5));
    ASSERT_TRUE(w.second.dialoglgimulai) << "run " << run;
    // The continue press reaches the manager a frame after the mouse button goes down.
    EXPECT_NEAR(w.engine.time().now - ended, 3.0, 1.5 * RoomWorld::step) << "run " << run;
    w.finish(w.second);
  }
}

TEST(DialogTriggers, AFollowerWithoutAFirstDialogSaysSoAndADestroyedOneIsNeverCalled) {
  Triggers w;
  engine::log::Capture log;
  auto& follow = w.component<dialglgi>("Dialogs/Follow");
  w.engine.destroy(follow);
  w.frame();
  w.first.mulaidialg();
  w.finish(w.first);
  w.frame(RoomWorld::framesFor(4));
  EXPECT_FALSE(w.second.dialoglgimulai);
  EXPECT_EQ(w.first.dialogselesaiCount(), 0u);

  engine::SceneObject& lone = w.engine.activeScene()->createObject("Lone");
  lone.addComponent<dialglgi>();
  w.frame(2);
  EXPECT_EQ(log.count("Lone (dialglgi): no first dialog (dialg) to follow"), 1);
}

}  // namespace
