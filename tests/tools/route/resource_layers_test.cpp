// Resource folders laid together out of links: later files replace earlier ones, folders merge
// entry by entry, a single file can be laid deep inside, and the folders laid stay untouched, also
// by what a run writes into the made folder.
#include "tools/route/resource_layers.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

class Layers : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("lamplight-layers-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    // The game's folder: scenes and templates; the fixture's: scenes (one the game has too),
    // a folder the game lacks, and a file at the root.
    write("game/scenes/menu.json", "game menu");
    write("game/scenes/peringatan.json", "game notice");
    write("game/templates/Fade.json", "game fade");
    write("game/input/InputCtrl.json", "game input");
    write("fixture/scenes/menu.json", "fixture menu");
    write("fixture/scenes/kejar.json", "fixture chase");
    write("fixture/timelines/ending.json", "fixture ending");
    write("fixture/table.csv", "fixture table");
    write("single.json", "one scene");
  }
  void TearDown() override { fs::remove_all(dir_); }

  void write(const std::string& relative, const std::string& text) {
    fs::create_directories((dir_ / relative).parent_path());
    std::ofstream(dir_ / relative) << text;
  }
  std::string read(const std::string& relative) const {
    std::ifstream in(dir_ / relative);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  fs::path dir_;
};

TEST_F(Layers, LaterFilesReplaceEarlierOnesAndFoldersMerge) {
  std::string error;
  ASSERT_TRUE(
      lamplight::layResources(dir_ / "made", {{dir_ / "game", {}}, {dir_ / "fixture", {}}}, error))
      << error;
  EXPECT_EQ(read("made/scenes/menu.json"), "fixture menu");
  EXPECT_EQ(read("made/scenes/peringatan.json"), "game notice");
  EXPECT_EQ(read("made/scenes/kejar.json"), "fixture chase");
  EXPECT_EQ(read("made/templates/Fade.json"), "game fade");
  EXPECT_EQ(read("made/timelines/ending.json"), "fixture ending");
  EXPECT_EQ(read("made/table.csv"), "fixture table");
  // Folders are folders of links, merged or not; only files are links.
  EXPECT_FALSE(fs::is_symlink(dir_ / "made/templates"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "made/templates/Fade.json"));
  EXPECT_FALSE(fs::is_symlink(dir_ / "made/scenes"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "made/scenes/menu.json"));
  // The layers themselves are as they were.
  EXPECT_EQ(read("game/scenes/menu.json"), "game menu");
  EXPECT_FALSE(fs::exists(dir_ / "game/scenes/kejar.json"));
}

TEST_F(Layers, AFileLaidDeepOpensTheFoldersAboveIt) {
  std::string error;
  ASSERT_TRUE(lamplight::layResources(dir_ / "made",
                                      {{dir_ / "game", {}},
                                       {dir_ / "single.json", "scenes/publisher.json"},
                                       {dir_ / "single.json", "animation/deep/model.json"}},
                                      error))
      << error;
  EXPECT_EQ(read("made/scenes/publisher.json"), "one scene");
  EXPECT_EQ(read("made/scenes/menu.json"), "game menu");
  EXPECT_EQ(read("made/animation/deep/model.json"), "one scene");
  EXPECT_FALSE(fs::exists(dir_ / "game/scenes/publisher.json"));
}

// A run that writes a file the way the navigation cache is written (a temporary file beside it,
// then a rename) changes the made folder only, also in a folder that just one layer has.
TEST_F(Layers, AFileWrittenIntoTheMadeFolderLeavesTheLayersAlone) {
  write("game/navmesh/kamar.navmesh", "committed cache");
  std::string error;
  ASSERT_TRUE(lamplight::layResources(dir_ / "made", {{dir_ / "game", {}}, {dir_ / "fixture", {}}}, error))
      << error;
  EXPECT_EQ(read("made/navmesh/kamar.navmesh"), "committed cache");
  for (const char* name : {"kamar.navmesh", "kejar.navmesh"}) {
    write(std::string("made/navmesh/") + name + ".tmp", "built anew");
    fs::rename(dir_ / "made/navmesh" / (std::string(name) + ".tmp"), dir_ / "made/navmesh" / name);
  }
  EXPECT_EQ(read("made/navmesh/kamar.navmesh"), "built anew");
  EXPECT_EQ(read("game/navmesh/kamar.navmesh"), "committed cache");
  EXPECT_FALSE(fs::exists(dir_ / "game/navmesh/kejar.navmesh"));
}

// The fixture's "menu" replaces the game's, so the game's cache of its menu is not the fixture
// menu's; a scene that is not replaced keeps its cache, and a cache laid after the scene stays.
TEST_F(Layers, ASceneLaidOverAnotherDropsTheCacheOfTheOneItReplaces) {
  write("game/navmesh/menu.navmesh", "game menu's mesh");
  write("game/navmesh/peringatan.navmesh", "game notice's mesh");
  write("cache.navmesh", "a copy");
  std::string error;
  ASSERT_TRUE(lamplight::layResources(dir_ / "made", {{dir_ / "game", {}}, {dir_ / "fixture", {}}}, error))
      << error;
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir_ / "made/navmesh/menu.navmesh")));
  EXPECT_EQ(read("made/navmesh/peringatan.navmesh"), "game notice's mesh");
  EXPECT_EQ(read("game/navmesh/menu.navmesh"), "game menu's mesh");

  ASSERT_TRUE(lamplight::layResources(dir_ / "one", {{dir_ / "game", {}}, {dir_ / "single.json", "scenes/peringatan.json"},
                                                     {dir_ / "cache.navmesh", "navmesh/menu.navmesh"}},
                                      error))
      << error;
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir_ / "one/navmesh/peringatan.navmesh")));
  EXPECT_EQ(read("one/navmesh/menu.navmesh"), "a copy");
}

TEST_F(Layers, AMissingLayerIsNamed) {
  std::string error;
  EXPECT_FALSE(
      lamplight::layResources(dir_ / "made", {{dir_ / "game", {}}, {dir_ / "nowhere", {}}}, error));
  EXPECT_EQ(error, "\"" + (dir_ / "nowhere").string() + "\" does not exist");
  EXPECT_FALSE(lamplight::layResources(dir_ / "other", {{dir_ / "single.json", {}}}, error));
  EXPECT_EQ(error, "\"" + (dir_ / "single.json").string() + "\" is no folder");
}

}  // namespace
