// The second night and the labyrinth as a player plays them: the committed scripts beside this
// file (made by lamplight-route from the routes here) replayed by the real executable at 60 frames
// per second, each checked against the expectations beside it (the story's log lines in order,
// the scene it ends in), with a clean log, the waits the story fixes, and the state it ends with.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/headless_game.h"

namespace {

namespace fs = std::filesystem;
using lamplight::testing::complaints;
using lamplight::testing::count;
using lamplight::testing::dumpedActive;
using lamplight::testing::dumpedObject;
using lamplight::testing::frameOf;
using lamplight::testing::GameFolder;
using lamplight::testing::LogLine;
using lamplight::testing::playedAsRecorded;
using lamplight::testing::readFile;
using lamplight::testing::replay;

const fs::path scripts = LAMPLIGHT_SOURCE_DIR "/tests/game/playthrough_levels";

// The frames in which the script presses a key (its "at T key NAME tap" lines), in order.
std::vector<long long> keyFrames(const fs::path& script, const std::string& key) {
  std::vector<long long> out;
  std::istringstream in(readFile(script));
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string at, time, command, name, how;
    if (words >> at >> time >> command >> name >> how && at == "at" && command == "key" &&
        name == key && (how == "tap" || how == "down"))
      out.push_back(static_cast<long long>(std::stod(time) * 60 + 1.5));  // frame 1 starts at 0
  }
  return out;
}

// The dream's dialog starts on the scene's first frame; its first line is typed in the language
// of the launch all the same.
TEST(Levels, TheDreamsFirstLineReadsInTheLanguageOfTheLaunch) {
  GameFolder folder("levels-bahasa");
  std::ofstream(folder / "line.script") << "at 3 dump line.json\nat 3 quit\n";
  for (const auto& [language, line] : std::vector<std::pair<std::string, std::string>>{
           {"en", "Huh... huh... just a dream?"}, {"id", "Hah... hah... cuma mimpi?"}}) {
    SCOPED_TRACE(language);
    const auto run =
        folder.run({"--headless", "--scene", "kamar", "--script", (folder / "line.script").string(),
                    "--language", language, "--settings", "settings.json", "--log", "game.log"},
                   "game.log", "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy");
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json dump = nlohmann::json::parse(readFile(folder / "line.json"));
    const nlohmann::json* text = dumpedObject(dump, "DialogPanel/Panel/Text");
    ASSERT_NE(text, nullptr);
    for (const auto& c : (*text)["components"]) {
      if (c["type"] == "RichLabel") {
        EXPECT_EQ(c["properties"]["text"], line);
      }
    }
  }
}

TEST(Levels, TheSecondWakingToTheClockAndBackToTheMenu) {
  GameFolder folder("levels-jam");
  const fs::path script = scripts / "kamar_jam.script";
  const auto run = replay(folder, script);
  ASSERT_TRUE(playedAsRecorded(run)) << run.outcome.log;
  const auto lines = run.outcome.lines();
  EXPECT_EQ(complaints(lines), std::vector<std::string>{});
  // In the dark the clock only asked for the light, once; lit, it started the ending.
  EXPECT_EQ(count(lines, "nyalain lampu dulu!"), 1);
  const long long ending = frameOf(lines, "katsin ending dimulai..");
  ASSERT_GT(ending, frameOf(lines, "nyalain lampu dulu!"));
  // The prompt comes 7 seconds into the cut-scene; its Space leads to the menu 11 seconds later:
  // the menu's first line is logged in the frame that completes the load.
  const auto spaces = keyFrames(script, "space");
  ASSERT_FALSE(spaces.empty());
  const long long back = spaces.back();
  EXPECT_GE(back, ending + 7 * 60);
  EXPECT_EQ(frameOf(lines, "bisa lanjut: False"), back + 11 * 60 + 1) << run.outcome.log;
  EXPECT_EQ(run.endScene, "menu");
}

TEST(Levels, TheDoorCarriesThePlayerIntoTheLabyrinthAndItsGateEndsTheChapter) {
  GameFolder folder("levels-pintu");
  const auto run = replay(folder, scripts / "kamar_labirin.script");
  ASSERT_TRUE(playedAsRecorded(run)) << run.outcome.log;
  const auto lines = run.outcome.lines();
  EXPECT_EQ(complaints(lines), std::vector<std::string>{});
  // The first visit of the labyrinth is the checkpoint.
  EXPECT_GT(frameOf(lines, "menyimpan... "), frameOf(lines, "liat jam!"));
  // The bell's wind-up lasts 5 seconds; the player was in the safe zone before the chase began
  // and was never caught; one scare vanished as it was looked at.
  const long long bell = frameOf(lines, "trok trok sedang ancang ancang");
  EXPECT_EQ(frameOf(lines, "trok trok ngejar!") - bell, 5 * 60);
  EXPECT_LT(frameOf(lines, "kamu masuk zona aman"), frameOf(lines, "trok trok ngejar!"));
  EXPECT_EQ(count(lines, "kamu ditangkap: Trok"), 0);
  EXPECT_EQ(count(lines, "jamsker Sosok3"), 1);
  // The gate's cut-scene: the look at the clock 1.5 s in, at troktrok 5 s later, and the menu
  // 11.8 s in (complete a frame later).
  const long long gate = frameOf(lines, "katsin troktrok mulai..");
  EXPECT_EQ(frameOf(lines, "playr ngeliat jam") - gate, 90);
  EXPECT_EQ(frameOf(lines, "playr ngeliat troktrok") - gate, 390);
  EXPECT_EQ(frameOf(lines, "bisa lanjut: True") - gate, 708 + 1);
  EXPECT_EQ(run.endScene, "menu");
}

TEST(Levels, ACaptureInTheLabyrinthOffersTheRetryAndStartsItOver) {
  GameFolder folder("levels-tangkap");
  const fs::path script = scripts / "labirin_tangkap.script";
  const auto run = replay(folder, script);
  ASSERT_TRUE(playedAsRecorded(run)) << run.outcome.log;
  const auto lines = run.outcome.lines();
  EXPECT_EQ(complaints(lines), std::vector<std::string>{});
  // Two "R"s: one before the retry was offered (7 seconds after the capture), which did nothing,
  // and the one after it, which reloads the scene 6 seconds later.
  const long long caught = frameOf(lines, "kamu ditangkap: Trok");
  const auto rs = keyFrames(script, "r");
  ASSERT_EQ(rs.size(), 2u);
  EXPECT_LT(rs[0], caught + 7 * 60);
  EXPECT_GT(rs[1], caught + 7 * 60);
  EXPECT_EQ(frameOf(lines, "ulang.."), rs[1] + 6 * 60);
  // The labyrinth again from its start, the checkpoint kept.
  EXPECT_EQ(frameOf(lines, "bisa lanjut: True"), frameOf(lines, "ulang..") + 1);
  const nlohmann::json end = nlohmann::json::parse(readFile(folder / "replay-end.json"));
  EXPECT_EQ(end["scenes"][0]["name"], "labirin");
  EXPECT_TRUE(dumpedActive(end, "PukulLonceng")) << "the bell can be rung again";
  EXPECT_FALSE(dumpedActive(end, "Player/Kejaran"));
  EXPECT_FALSE(dumpedActive(end, "PanelUlang/Ulang"));
  EXPECT_TRUE(dumpedActive(end, "Jamsker3/Sosok3"));
}

TEST(Levels, TheContinueButtonAfterTheCheckpointGoesOnInTheLabyrinth) {
  GameFolder folder("levels-lanjut");
  const auto run = replay(folder, scripts / "labirin_lanjut.script");
  ASSERT_TRUE(playedAsRecorded(run)) << run.outcome.log;
  const auto lines = run.outcome.lines();
  EXPECT_EQ(complaints(lines), std::vector<std::string>{});
  EXPECT_EQ(frameOf(lines, "bisa lanjut: True"), 1) << "the menu found the checkpoint";
  EXPECT_EQ(frameOf(lines, "bisa lanjut: True", 2), frameOf(lines, "scene ini sudah disimpan."));
  EXPECT_EQ(count(lines, "menyimpan... "), 0);
  EXPECT_EQ(run.endScene, "labirin");
}

TEST(Levels, TheWholeStoryFromTheMenuToTheClockEndingAndBack) {
  GameFolder folder("levels-cerita");
  const auto run = replay(folder, scripts / "cerita.script");
  ASSERT_TRUE(playedAsRecorded(run)) << run.outcome.log;
  const auto lines = run.outcome.lines();
  EXPECT_EQ(complaints(lines), std::vector<std::string>{});
  // The menu twice: at the start and at the end, without a checkpoint (the labyrinth was never
  // reached); the notice, the first night and the second in between, in that order.
  EXPECT_EQ(count(lines, "bisa lanjut: False"), 2);
  EXPECT_TRUE(lamplight::testing::showsInOrder(
      lines, {"bisa lanjut: False", "scene pindah ke peringatan", "alarm bunyi..",
              "semua lauk berhasil didapatkan!", "katsin troktrok mulai..", "liat jam!",
              "katsin ending dimulai..", "bisa lanjut: False"}));
  EXPECT_EQ(count(lines, "kamu ditangkap: Trok"), 0);
  EXPECT_EQ(run.endScene, "menu");
}

TEST(Levels, TheWholeStoryWithTheGamepadAlone) {
  GameFolder folder("levels-cerita-pad");
  const auto run = replay(folder, scripts / "cerita_pad.script");
  ASSERT_TRUE(playedAsRecorded(run)) << run.outcome.log;
  const auto lines = run.outcome.lines();
  EXPECT_EQ(complaints(lines), std::vector<std::string>{});
  EXPECT_TRUE(lamplight::testing::showsInOrder(
      lines, {"bisa lanjut: False", "scene pindah ke peringatan", "alarm bunyi..", "player duduk",
              "player tiduran", "ambil lauk: Mi", "kapak berhasil diambil!",
              "semua lauk berhasil didapatkan!", "HideEye", "katsin troktrok mulai..", "liat jam!",
              "nyalain lampu dulu!", "katsin ending dimulai..", "bisa lanjut: False"}));
  EXPECT_EQ(count(lines, "kamu ditangkap: Trok"), 0);
  EXPECT_EQ(run.endScene, "menu");
  // Not one key, click or touch: the script holds the gamepad's input alone.
  std::ifstream script(scripts / "cerita_pad.script");
  for (std::string line; std::getline(script, line);) {
    if (!line.starts_with("at ")) continue;
    EXPECT_TRUE(line.find(" key ") == std::string::npos &&
                line.find(" mouse ") == std::string::npos &&
                line.find(" touch ") == std::string::npos)
        << line;
  }
}

TEST(Levels, TheSameScriptAndSeedGiveTheSameLogByteForByte) {
  GameFolder folder("levels-twice");
  // The same folder and file names: the log names the settings file it keeps.
  const auto first = replay(folder, scripts / "kamar_labirin.script", "first.log");
  ASSERT_TRUE(playedAsRecorded(first)) << first.outcome.log;
  const auto second = replay(folder, scripts / "kamar_labirin.script", "first.log");
  EXPECT_FALSE(first.outcome.log.empty());
  EXPECT_EQ(first.outcome.log, second.outcome.log);
}

}  // namespace
