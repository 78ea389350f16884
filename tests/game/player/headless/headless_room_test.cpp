// The room through the real executable, headless, as a player's session runs: the touch
// joystick walks, "Dash" runs until the stamina is gone, "Rotate" turns, walls stop the body and
// the volume starts its dialog on the way.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "tests/headless_game.h"

namespace {

namespace fs = std::filesystem;
using lamplight::testing::GameFolder;
using lamplight::testing::readFile;

const fs::path fixture = LAMPLIGHT_FIXTURES "/room";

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
    folder_.resources({{fixture / "headless/scenes/labirin.json", "scenes/labirin.json"},
                       {fixture / "animation/player.json", "animation/player.json"}});
  }

  GameFolder folder_{"room"};
  const fs::path& dir_ = folder_.dir();
};

TEST_F(HeadlessRoom, AWalkRunsOutOfStaminaTurnsAndEndsAgainstTheWalls) {
  const auto r = folder_.run({"--headless", "--resources", "resources", "--settings",
                              "settings.json", "--log", "game.log", "--scene", "labirin",
                              "--script", (fixture / "headless/walk.script").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string& log = r.log;
  EXPECT_EQ(log.find("\terror\t"), std::string::npos) << log;

  // "Dash" goes down in frame 19 (0.3 s at 60 fps); 300 frames drain the bar and the next held
  // frame exhausts. Ten seconds later the stamina is back, and with "Dash" still held on the empty
  // bar the next frame exhausts again.
  const long gone = firstFrame(log, "\tinfo\tstamina kamu abis!");
  const long back = firstFrame(log, "\tinfo\tstamina muncul lagi!");
  EXPECT_NEAR(gone, 320, 1) << log;
  EXPECT_EQ(back - gone, 600) << log;
  EXPECT_EQ(firstFrame(log, "\tinfo\tstamina kamu abis!", back), back + 1) << log;

  const nlohmann::json dump = nlohmann::json::parse(readFile(dir_ / "end.json"));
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
