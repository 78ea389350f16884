// The story's fixture scenes through the real executable, headless at 60 frames per second, as
// a player's session runs them from an input script (tests/fixtures/story/headless): the log's
// story lines in order, the waits between them in frames, and the state the scripts dump.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path fixture = LAMPLIGHT_FIXTURES "/story";
const fs::path assets = LAMPLIGHT_SOURCE_DIR "/assets";

std::string read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Line {
  long frame;
  std::string level;
  std::string message;
};

class StoryRun : public ::testing::Test {
 protected:
  // A resource folder of the game's assets with the story fixture's scenes, animations,
  // cut-scenes and sounds laid over them.
  static void SetUpTestSuite() {
    dir_ = fs::temp_directory_path() / ("lamplight-story-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    const fs::path res = dir_ / "resources";
    fs::create_directories(res);
    // Folders the fixture adds to are merged file by file; the others are the game's own, but
    // for the navigation caches: the fixture's scenes build their own, which must not be written
    // into the assets.
    const std::vector<std::string> merged = {"scenes", "animation", "audio", "timelines"};
    for (const auto& e : fs::directory_iterator(assets))
      if (std::find(merged.begin(), merged.end(), e.path().filename()) == merged.end() &&
          e.path().filename() != "navmesh")
        fs::create_symlink(e.path(), res / e.path().filename());
    for (const std::string& folder : merged) {
      fs::create_directories(res / folder);
      for (const fs::path& from : {assets / folder, fixture / folder}) {
        if (!fs::is_directory(from)) continue;
        for (const auto& f : fs::directory_iterator(from)) {
          const fs::path to = res / folder / f.path().filename();
          fs::remove(to);  // the fixture's own "menu" replaces the game's
          fs::create_symlink(f.path(), to);
        }
      }
    }
    fs::create_directories(dir_ / "shots");
  }
  static void TearDownTestSuite() { fs::remove_all(dir_); }

  // Plays `scene` with its script; the log's lines, and no error or warning among them but a
  // screenshot that a machine without GL cannot take.
  std::vector<Line> play(const std::string& scene) {
    const std::string command =
        "cd '" + dir_.string() +
        "' && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" LAMPLIGHT_EXE
        "' --headless --resources resources --settings settings.json --log " +
        scene + ".log --scene " + scene + " --script '" +
        (fixture / "headless" / (scene + ".script")).string() + "' >" + scene + ".out 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << read(dir_ / (scene + ".out"));
    std::vector<Line> lines;
    std::istringstream log(read(dir_ / (scene + ".log")));
    for (std::string text; std::getline(log, text);) {
      const auto a = text.find('\t');
      const auto b = text.find('\t', a + 1);
      Line line{std::stol(text.substr(0, a)), text.substr(a + 1, b - a - 1), text.substr(b + 1)};
      if (line.level == "error" && line.message.find(": screenshot: ") != std::string::npos)
        continue;
      EXPECT_EQ(line.level, "info") << text;
      lines.push_back(std::move(line));
    }
    return lines;
  }
  // The story's own lines: those of the frames (the run's first lines come before frame 1), but
  // the run's closing one.
  static std::vector<std::string> story(const std::vector<Line>& lines) {
    std::vector<std::string> out;
    for (const Line& l : lines)
      if (l.frame > 0 && l.message.rfind("headless run ended", 0) != 0) out.push_back(l.message);
    return out;
  }
  static long frameOf(const std::vector<Line>& lines, const std::string& message) {
    for (const Line& l : lines)
      if (l.message == message) return l.frame;
    return -1;
  }
  nlohmann::json dump(const std::string& file) { return nlohmann::json::parse(read(dir_ / file)); }
  static const nlohmann::json* object(const nlohmann::json& dump, const std::string& path) {
    for (const auto& o : dump["scenes"][0]["objects"])
      if (o["path"] == path) return &o;
    return nullptr;
  }
  static bool active(const nlohmann::json& dump, const std::string& path) {
    const nlohmann::json* o = object(dump, path);
    return o && (*o)["activeInHierarchy"].get<bool>();
  }
  // The frame in which a script command at `seconds` runs.
  static long frameAt(double seconds) { return static_cast<long>(seconds * 60 + 1); }

  static inline fs::path dir_;
};

TEST_F(StoryRun, TheFirstWakingFromClosedEyesToStandingUp) {
  const auto lines = play("bangun");
  EXPECT_EQ(story(lines),
            (std::vector<std::string>{"alarm bentar lagi bunyi..", "alarm bunyi..",
                                      "ambil hp dan matikan alarm", "pencet f untuk tidur lgi"}));
  // "F" down at 0.5 s: 13 seconds of holding open the eyes; the alarm sees it a frame later.
  EXPECT_EQ(frameOf(lines, "alarm bentar lagi bunyi.."), frameAt(0.5) + 13 * 60 + 1);
  EXPECT_EQ(frameOf(lines, "alarm bunyi..") - frameOf(lines, "alarm bentar lagi bunyi.."), 8 * 60);
  EXPECT_EQ(frameOf(lines, "ambil hp dan matikan alarm"), frameAt(23));  // the continue press
  EXPECT_EQ(frameOf(lines, "pencet f untuk tidur lgi"), frameAt(26) + 3 * 60);  // after Space
  const auto end = dump("bangun-end.json");
  EXPECT_TRUE(active(end, "Player"));
  EXPECT_TRUE(active(end, "Senter"));
  EXPECT_TRUE(active(end, "Gedor"));
  EXPECT_FALSE(active(end, "PlayerTidur"));
  EXPECT_FALSE(active(end, "Meja/TrigerHp"));
}

TEST_F(StoryRun, TheSecondWakingAndTheChairThatIsABed) {
  const auto lines = play("mimpi");
  EXPECT_EQ(story(lines),
            (std::vector<std::string>{"liat jam!", "pencet space untuk duduk",
                                      "pencet space untuk tiduran", "player duduk",
                                      "player tiduran", "player ga duduk", "player ga tidur"}));
  EXPECT_EQ(frameOf(lines, "liat jam!"), frameAt(1.5));
  EXPECT_EQ(frameOf(lines, "player duduk"), frameAt(5));
  EXPECT_EQ(frameOf(lines, "player tiduran"), frameAt(5));
  EXPECT_EQ(frameOf(lines, "player ga tidur"), frameAt(7));
  const auto end = dump("mimpi-end.json");
  EXPECT_TRUE(active(end, "Player"));
  EXPECT_FALSE(active(end, "PlayerDuduk"));
  EXPECT_FALSE(active(end, "PlayerTidur2"));
}

TEST_F(StoryRun, TheHuntTheTableAndTheLastMeal) {
  const auto lines = play("kamar");
  EXPECT_EQ(
      story(lines),
      (std::vector<std::string>{
          "ambil lauk: Mi", "awas ada trok trok..", "Ayam muncul di posisi 2", "ambil lauk: Tempe",
          "ambil lauk: Tahu", "ambil lauk: Telur", "ambil lauk: Ikan", "ambil lauk: Ayam",
          "semua lauk berhasil didapatkan!", "trok trok semakin cepat!", "duduk dan makan semuanya",
          "katsin troktrok mulai..", "playr ngeliat jam", "playr ngeliat troktrok"}));
  // The release of a click comes a frame after its press.
  EXPECT_EQ(frameOf(lines, "ambil lauk: Mi"), frameAt(6) + 1);
  EXPECT_EQ(frameOf(lines, "awas ada trok trok.."), frameAt(6) + 1);
  // The sixth dish ends the hunt and speeds the chaser up in its own frame.
  EXPECT_EQ(frameOf(lines, "trok trok semakin cepat!"), frameOf(lines, "ambil lauk: Ayam"));
  EXPECT_EQ(frameOf(lines, "duduk dan makan semuanya"), frameAt(43));
  EXPECT_EQ(frameOf(lines, "katsin troktrok mulai.."), frameAt(53) + 1);
  EXPECT_EQ(frameOf(lines, "playr ngeliat jam") - frameOf(lines, "katsin troktrok mulai.."), 60);
  EXPECT_EQ(frameOf(lines, "playr ngeliat troktrok") - frameOf(lines, "playr ngeliat jam"), 180);
  const auto end = dump("kamar-end.json");
  EXPECT_EQ(end["scenes"][0]["name"], "labirin");
}

TEST_F(StoryRun, TheAxeTheWoodAndTheSwitch) {
  const auto lines = play("gudang");
  EXPECT_EQ(story(lines),
            (std::vector<std::string>{"kapak berhasil diambil!", "butuh kapak untuk memotong kayu",
                                      "kapak berhasil diambil!"}));
  const auto end = dump("gudang-end.json");
  EXPECT_FALSE(active(end, "KapakKayu"));
  EXPECT_FALSE(active(end, "Kayu"));
  EXPECT_TRUE(active(end, "Player/Camera/Kapak"));
  for (const auto& c : (*object(end, "Lampu"))["components"]) {
    if (c["type"] == "Light") {
      EXPECT_EQ(c["enabled"], false) << "switched on and off again";
    }
  }
  for (const auto& c : (*object(end, "Saklar"))["components"]) {
    if (c["type"] == "saklar") {
      EXPECT_EQ(c["fields"]["lampuidup"], false);
    }
  }
}

TEST_F(StoryRun, TheChaseTheSafeZoneTheScareAndTheCapture) {
  const auto lines = play("kejar");
  EXPECT_EQ(story(lines),
            (std::vector<std::string>{"trok trok sedang ancang ancang", "trok trok ngejar!",
                                      "kamu masuk zona aman", "kamu masuk zona troktrokg",
                                      "jamsker Sosok", "kamu ditangkap: Trok", "ulang.."}));
  EXPECT_EQ(frameOf(lines, "trok trok ngejar!") - frameOf(lines, "trok trok sedang ancang ancang"),
            300);
  const long caught = frameOf(lines, "kamu ditangkap: Trok");
  // The "R" at 16 s came before the retry was offered (7 seconds after the capture) and did
  // nothing; the one at 25 s reloads the scene 6 seconds later.
  EXPECT_LT(frameAt(16), caught + 7 * 60);
  EXPECT_GT(frameAt(25), caught + 7 * 60);
  EXPECT_EQ(frameOf(lines, "ulang.."), frameAt(25) + 6 * 60);
  const auto end = dump("kejar-end.json");
  EXPECT_EQ(end["scenes"][0]["name"], "kejar");
  EXPECT_TRUE(active(end, "Patung")) << "the scene started over";
  EXPECT_TRUE(active(end, "Hantu"));
}

TEST_F(StoryRun, TheClockInTheDarkThenLitThenTheEndingToTheMenu) {
  const auto lines = play("jam");
  EXPECT_EQ(story(lines),
            (std::vector<std::string>{"nyalain lampu dulu!", "katsin ending dimulai.."}));
  // "Space" at 11 s: 11 seconds of waiting, and "menu" completes early in the next frame.
  const auto before = dump("jam-before.json");
  const auto after = dump("jam-after.json");
  EXPECT_EQ(before["frame"], frameAt(11) + 11 * 60 + 1);
  EXPECT_EQ(before["scenes"][0]["name"], "jam");
  EXPECT_EQ(after["scenes"][0]["name"], "menu");
}

TEST_F(StoryRun, TheDoorTakesTwentyOnePointFourSecondsToTheLabyrinth) {
  const auto lines = play("pintu");
  EXPECT_EQ(story(lines), std::vector<std::string>{});
  // Clicked (released) at frame 32; 21.4 s is 1284 frames to the load, complete a frame later.
  const auto before = dump("pintu-before.json");
  const auto after = dump("pintu-after.json");
  EXPECT_EQ(before["frame"], frameAt(0.5) + 1 + 1284 + 1);
  EXPECT_EQ(before["scenes"][0]["name"], "pintu");
  EXPECT_EQ(after["scenes"][0]["name"], "labirin");
}

}  // namespace
