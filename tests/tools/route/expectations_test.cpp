// The expectations beside a generated script: written and read back the same, texts with quotes,
// tabs and line feeds intact, paths taken from the file's folder, and broken lines named.
#include "tools/route/expectations.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using lamplight::route::Expectations;
using lamplight::route::readExpectations;

// Gives each test a folder with a "routes" folder inside, so that a path starting with ".." still
// ends within the test's own folder.
class ExpectationsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time apart. Tests within one process
    // share the path, so it is emptied before each test as well as after.
    dir_ = fs::temp_directory_path() / ("lamplight-expect-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "routes");
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path write(const std::string& text) {
    const fs::path file = dir_ / "routes" / "a.expect";
    // Binary mode keeps the line feeds as given on every platform. The stream is a temporary,
    // closed at the end of the statement, so the file is complete when its path is returned.
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }
  fs::path dir_;
};

TEST_F(ExpectationsFile, WhatIsWrittenIsReadBack) {
  Expectations e;
  e.scene = "kamar";
  e.fps = 30;
  // The largest 32-bit unsigned number, which would not survive a detour through a signed int.
  e.seed = 4294967295u;
  e.width = 1280;
  e.height = 720;
  e.resources = {"../assets", "fixture"};
  e.settings = "start.json";
  e.language = "id";
  e.log = {"plain", "with \"quotes\" and \\ a backslash", "two\nlines\tand a tab", ""};
  e.end = "menu";
  const std::string text = lamplight::route::expectationsText(e, {"made by a test", "second line"});
  // The two comment lines take 17 and 14 characters with their line feeds. The 32nd is the first
  // letter of the first entry, so nothing stands between comments and entries.
  EXPECT_EQ(text.substr(0, 32), "# made by a test\n# second line\ns");
  std::string error;
  const auto back = readExpectations(write(text), error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->scene, "kamar");
  EXPECT_EQ(back->fps, 30);
  EXPECT_EQ(back->seed, 4294967295u);
  EXPECT_EQ(back->width, 1280);
  EXPECT_EQ(back->height, 720);
  // Relative paths start at the folder of the expectations file and come back normalized:
  // "../assets" beside routes/a.expect is dir_/assets, not dir_/routes/../assets, which would
  // compare unequal.
  EXPECT_EQ(back->resources, (std::vector<fs::path>{dir_ / "assets", dir_ / "routes" / "fixture"}));
  EXPECT_EQ(back->settings, dir_ / "routes" / "start.json");
  EXPECT_EQ(back->language, "id");
  EXPECT_EQ(back->log, e.log);
  EXPECT_EQ(back->end, "menu");

  // Empty settings must stay empty on the way back. Joined to the file's folder they would name
  // that folder instead.
  e.settings.clear();
  const auto fresh = readExpectations(write(lamplight::route::expectationsText(e, {})), error);
  ASSERT_TRUE(fresh) << error;
  EXPECT_TRUE(fresh->settings.empty()) << "settings new: a store that does not exist yet";
}

TEST_F(ExpectationsFile, ABrokenLineIsNamed) {
  struct Case {
    std::string text;
    std::string problem;
  };
  const std::vector<Case> cases = {
      {"fps fast\nend menu\n", ":1: fps must be a whole number from 1 to 1000, not \"fast\""},
      {"size 12\nend menu\n", ":1: expected the size as WxH, not \"12\""},
      {"log plain\nend menu\n", ":1: a log line is written in double quotes"},
      {"log \"open\nend menu\n", ":1: the text in double quotes has no closing \""},
      {"log \"a\" b\nend menu\n", ":1: nothing may follow the log line's closing quote"},
      {"# fine\nlogs \"a\"\nend menu\n",
       ":2: unknown entry \"logs\" (scene, fps, seed, size, resources, settings, language, log, "
       "end)"},
      {"scene menu\n", ": no \"end\" line names the scene the run ends in"},
  };
  for (const Case& c : cases) {
    std::string error;
    const fs::path file = write(c.text);
    EXPECT_FALSE(readExpectations(file, error)) << c.text;
    // The message must match completely, beginning with the path of the file that was read.
    EXPECT_EQ(error, file.string() + c.problem) << c.text;
  }
  std::string error;
  EXPECT_FALSE(readExpectations(dir_ / "none.expect", error));
  EXPECT_EQ(error, (dir_ / "none.expect").string() + ": cannot read the expectations");
}

}  // namespace
