// The checkpoint "lanjut" across runs: the first run, the checkpoint level entered once and
// twice, the menu's continue button, and a stored value that is not 1.
#include "engine/ui/button.h"
#include "flow_world.h"
#include "game/flow/MenuNavigation.h"
#include "game/flow/lanjutmanage.h"
#include "game/flow/transisi.h"

namespace {

using engine::input::Key;
using flowtest::FlowWorld;
using flowtest::Folder;

// The information lines of a run that the checkpoint writes, in order.
std::vector<std::string> checkpointLines(const FlowWorld& w) {
  std::vector<std::string> out;
  // rfind with position 0 matches only at the start of a line. The prefix "bisa lanjut" also takes
  // in the level's "bisa lanjutt scene ini?: True", so that line needs no test of its own.
  for (const std::string& line : w.infos())
    if (line.rfind("bisa lanjut", 0) == 0 || line.rfind("menyimpan", 0) == 0 ||
        line.rfind("scene ini", 0) == 0)
      out.push_back(line);
  return out;
}

// All four worlds use one Folder, which outlives them, so a value stored by one run is what the
// next run reads. The inner blocks end each run before the next one starts.
TEST(Checkpoint, TheLevelRecordsItOnceAndTheMenuOffersItOnEveryLaterRun) {
  Folder folder;
  {
    FlowWorld first(folder, "menu");
    first.frame(2);
    EXPECT_EQ(checkpointLines(first), std::vector<std::string>{"bisa lanjut: False"});
    EXPECT_FALSE(first.object("Menu/Kolom/Lanjutkan").activeSelf())
        << "left as the scene data has it";
    // The fallback 7 is a value the checkpoint never stores, so reading 0 proves that the menu
    // wrote the key and did not merely leave it missing.
    EXPECT_EQ(first.engine.settings().getInt("lanjut", 7), 0);
  }
  {
    FlowWorld level(folder, "labirin");
    level.frame(2);
    EXPECT_EQ(checkpointLines(level),
              (std::vector<std::string>{"bisa lanjut: False", "menyimpan... ",
                                        "bisa lanjutt scene ini?: True"}));
    EXPECT_EQ(level.engine.settings().getInt("lanjut", 7), 1);
  }
  {
    // On the second entry the stored 1 is found, so the level reports it as already saved and the
    // "menyimpan... " line does not appear again.
    FlowWorld again(folder, "labirin");
    again.frame(2);
    EXPECT_EQ(checkpointLines(again),
              (std::vector<std::string>{"bisa lanjut: True", "scene ini sudah disimpan."}));
  }
  FlowWorld menu(folder, "menu");
  menu.frame(2);
  EXPECT_EQ(checkpointLines(menu), std::vector<std::string>{"bisa lanjut: True"});
  auto& button = menu.component<engine::ui::Button>("Menu/Kolom/Lanjutkan");
  EXPECT_TRUE(button.object().activeSelf());
  EXPECT_TRUE(button.interactable);
  EXPECT_EQ(menu.component<MenuNavigation>("Menu/Kolom").selected(), 0)
      << "continue comes first once it shows";

  // Continue: dark at once, "labirin" 5 seconds later.
  menu.devices.keyDown(Key::Enter);
  menu.frame();
  // Taken after the frame that handled the key, so the wait is counted from the press; the limit
  // of 7 seconds below leaves room beyond the expected 5.
  const long long pressed = menu.engine.time().frame;
  menu.devices.keyUp(Key::Enter);
  EXPECT_EQ(menu.engine.find<transisi>()->canv->alpha(), 1.0f);
  menu.frameUntil([&] { return menu.sceneName() == "labirin"; }, FlowWorld::framesFor(7));
  ASSERT_EQ(menu.sceneName(), "labirin");
  EXPECT_NEAR(menu.engine.time().frame - pressed, FlowWorld::framesFor(5) + 1, 1);
  EXPECT_EQ(menu.problems(), std::vector<std::string>{});
}

TEST(Checkpoint, OnlyOneCountsAndTheMenuWritesWhatItRead) {
  struct Case {
    const char* stored;
    bool offered;
    int after;
  };
  // The number is reduced to whether it equals 1 and written back as 0 or 1: a stored 2 gives no
  // offer and becomes 0, and a missing key also ends as 0, not as the fallback 7.
  const Case cases[] = {
      {R"({"lanjut": {"int": 2}})", false, 0},
      {R"({"lanjut": {"int": -1}})", false, 0},
      {R"({"lanjut": {"int": 1}})", true, 1},
      {R"({})", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    Folder folder;
    // The settings go into the folder before the world is built on it, so the menu's first frames
    // already find the stored value.
    folder.writeSettings(c.stored);
    FlowWorld menu(folder, "menu");
    menu.frame(2);
    EXPECT_EQ(menu.component<lanjutmanage>("Menu").bisalanjut, c.offered);
    EXPECT_EQ(menu.object("Menu/Kolom/Lanjutkan").activeSelf(), c.offered);
    EXPECT_EQ(menu.engine.settings().getInt("lanjut", 7), c.after);
  }
}

}  // namespace
