// The room through the real executable, headless, as a player's session runs: the touch
// joystick walks, "Dash" runs until the stamina is gone, "Rotate" turns, walls stop the body and
// the volume starts its dialog on the way.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path fixture = LAMPLIGHT_FIXTURES "/room";

std::string read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The frame of the first log line holding `message` after frame `after`, or -1.
long firstFrame(const std::string& log, const std::string& message, long after = 0) {
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    const long frame = std::stol(line.substr(0, line.find('\t')));
    if (frame > after && line.size() >= message.size() &&
        line.compare(line.size() - message.size(), message.size(), message) == 0)
      return frame;
  }
  return -1;
}

const nlohmann::json* find(const nlohmann::json& dump, const std::string& path) {
  for (const auto& o : dump["scenes"][0]["objects"])
    if (o["path"] == path) return &o;
  return nullptr;
}

const nlohmann::json* component(const nlohmann::json& object, const std::string& type) {
  for (const auto& c : object["components"])
    if (c["type"] == type) return &c;
  return nullptr;
}

class HeadlessRoom : public ::testing::Test {
 protected:
  // The game's resource folder with the room's scene and animation added.
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("lamplight-room-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    const fs::path assets = LAMPLIGHT_SOURCE_DIR "/assets";
    const fs::path res = dir_ / "resources";
    for (const char* folder : {"scenes", "animation"}) fs::create_directories(res / folder);
    for (const auto& e : fs::directory_iterator(assets)) {
      const std::string name = e.path().filename().string();
      if (name == "scenes" || name == "animation") {
        for (const auto& f : fs::directory_iterator(e.path()))
          fs::create_symlink(f.path(), res / name / f.path().filename());
      } else {
        fs::create_symlink(e.path(), res / name);
      }
    }
    fs::create_symlink(fixture / "headless/scenes/labirin.json", res / "scenes/labirin.json");
    fs::create_symlink(fixture / "animation/player.json", res / "animation/player.json");
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
};

TEST_F(HeadlessRoom, AWalkRunsOutOfStaminaTurnsAndEndsAgainstTheWalls) {
  const std::string command =
      "cd '" + dir_.string() +
      "' && '" LAMPLIGHT_EXE
      "' --headless --resources resources --settings settings.json --log game.log"
      " --scene labirin --script '" +
      (fixture / "headless/walk.script").string() + "' >out.txt 2>err.txt";
  const int raw = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  ASSERT_EQ(WEXITSTATUS(raw), 0) << read(dir_ / "err.txt");
  const std::string log = read(dir_ / "game.log");
  EXPECT_EQ(log.find("\terror\t"), std::string::npos) << log;

  // "Dash" goes down in frame 19 (0.3 s at 60 fps); 300 frames drain the bar and the next held
  // frame exhausts. Ten seconds later the stamina is back, and with "Dash" still held on the empty
  // bar the next frame exhausts again.
  const long gone = firstFrame(log, "\tinfo\tstamina kamu abis!");
  const long back = firstFrame(log, "\tinfo\tstamina muncul lagi!");
  EXPECT_NEAR(gone, 320, 1) << log;
  EXPECT_EQ(back - gone, 600) << log;
  EXPECT_EQ(firstFrame(log, "\tinfo\tstamina kamu abis!", back), back + 1) << log;

  const nlohmann::json dump = nlohmann::json::parse(read(dir_ / "end.json"));
  const nlohmann::json* player = find(dump, "Player");
  ASSERT_NE(player, nullptr);
  const auto at = (*player)["position"];
  // Forward into the obstacle (its face at z 3.8; the capsule is 0.4 round and keeps 0.08 clear),
  // then right along it into the high side of the ramp (x 5, over a metre tall there).
  EXPECT_NEAR(at[2].get<double>(), 3.8 - 0.48, 0.02) << at;
  EXPECT_NEAR(at[0].get<double>(), 5 - 0.48, 0.02) << at;

  // The volume on the way started its dialog, which waits for the continue press, and was
  // switched off when the player walked out.
  EXPECT_EQ((*component(*find(dump, "VolumeDialog"), "dmanagerkeren"))["fields"]["dialoglgimulai"],
            true);
  EXPECT_EQ((*component(*find(dump, "Volume"), "BoxCollider"))["properties"]["enabled"], false);
}

}  // namespace
