// Resource folders laid together out of links: later files replace earlier ones, folders merge
// entry by entry, a single file can be laid deep inside, and the folders laid stay untouched.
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
  // A folder only one layer has stays a link to it; a merged one is a folder of links.
  EXPECT_TRUE(fs::is_symlink(dir_ / "made/templates"));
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

TEST_F(Layers, AMissingLayerIsNamed) {
  std::string error;
  EXPECT_FALSE(
      lamplight::layResources(dir_ / "made", {{dir_ / "game", {}}, {dir_ / "nowhere", {}}}, error));
  EXPECT_EQ(error, "\"" + (dir_ / "nowhere").string() + "\" does not exist");
  EXPECT_FALSE(lamplight::layResources(dir_ / "other", {{dir_ / "single.json", {}}}, error));
  EXPECT_EQ(error, "\"" + (dir_ / "single.json").string() + "\" is no folder");
}

}  // namespace
