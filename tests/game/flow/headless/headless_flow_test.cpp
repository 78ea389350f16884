// The scene flow through the executable, as a player's sessions go: headless runs with input
// scripts and a settings file that carries over from one run to the next, compared by their log
// lines, their frames and the state they dump.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/headless_game.h"

namespace {

namespace fs = std::filesystem;
using lamplight::testing::GameFolder;
using lamplight::testing::readFile;

const fs::path fixtures = LAMPLIGHT_FIXTURES "/flow";

// Each test gets a folder with the game's resources (the fixture's stand-in levels added to its
// scenes) and one settings file for all its runs.
class Sessions : public ::testing::Test {
 protected:
  void SetUp() override { folder_.resources({{fixtures / "scenes", "scenes"}}); }

  // One headless run; returns its log file (FRAME<TAB>LEVEL<TAB>MESSAGE lines). `limit` holds
  // further options, separated by spaces.
  std::string run(const std::string& scene, const std::string& script = "",
                  const std::string& limit = "", const std::string& env = "") {
    std::vector<std::string> args = {"--headless", "--resources",   "resources",
                                     "--settings", "settings.json", "--log",
                                     "game.log",   "--scene",       scene};
    if (!script.empty()) {
      args.push_back("--script");
      args.push_back(script.front() == '/' ? script : (fixtures / script).string());
    }
    std::istringstream more(limit);
    for (std::string word; more >> word;) args.push_back(word);
    const auto r = folder_.run(args, "game.log", env);
    EXPECT_EQ(r.status, 0) << r.err;
    return r.log;
  }
  nlohmann::json settings() { return nlohmann::json::parse(readFile(dir_ / "settings.json")); }
  nlohmann::json dump(const std::string& name) {
    return nlohmann::json::parse(readFile(dir_ / name));
  }

  // The component of that type on the object at `path` in a dump's running scene.
  static const nlohmann::json& component(const nlohmann::json& dump, const std::string& path,
                                         const std::string& type) {
    for (const auto& o : dump["scenes"][0]["objects"])
      if (o["path"] == path)
        for (const auto& c : o["components"])
          if (c["type"] == type) return c;
    throw std::runtime_error("no " + type + " on " + path);
  }
  // The overlay's CurState as the dump writes it: an Op by name where it has one ("None"), else
  // its number.
  static nlohmann::json overlay(const nlohmann::json& dump) {
    for (const auto& s : dump["scenes"])
      for (const auto& o : s["objects"])
        for (const auto& c : o["components"])
          if (c["type"] == "CanvasCtrl") return c["properties"]["CurState"];
    return nullptr;
  }

  GameFolder folder_{std::string("sessions-") +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name()};
  const fs::path& dir_ = folder_.dir();
};

// The lines of a log that carry one of the texts, as "FRAME: TEXT".
std::vector<std::string> lines(const std::string& log, const std::vector<std::string>& texts) {
  std::vector<std::string> out;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) {
    const auto a = line.find('\t'), b = line.find('\t', a + 1);
    const std::string message = line.substr(b + 1);
    for (const std::string& t : texts)
      if (message.rfind(t, 0) == 0) out.push_back(line.substr(0, a) + ": " + message);
  }
  return out;
}

const std::vector<std::string> flowTexts = {"bisa lanjut",     "menyimpan",     "scene ini",
                                            "scene pindah ke", "pencet apapun", "keluar game"};

TEST_F(Sessions, StartGoesFromTheMenuThroughTheNoticeIntoBangun) {
  const std::string log = run("menu", "start.script");
  EXPECT_EQ(log.find("\terror\t"), std::string::npos) << log;
  EXPECT_EQ(log.find("\twarning\t"), std::string::npos) << log;
  EXPECT_EQ(lines(log, flowTexts),
            (std::vector<std::string>{
                "1: bisa lanjut: False",
                "421: scene pindah ke peringatan",  // 6 s after the press in frame 61
                "722: pencet apapun untuk lanjut",  // 5 s after the notice loaded
            }));
  EXPECT_EQ(dump("notice.json")["scenes"][0]["name"], "peringatan");
  EXPECT_EQ(dump("bangun.json")["scenes"][0]["name"], "bangun")
      << "loaded 5 s after the key in frame 841";
  EXPECT_EQ(settings()["pp"], nlohmann::json::parse(R"({"int": 0})"))
      << "the menu stores 0 under \"pp\"";
  // The first lines say where the settings are kept.
  EXPECT_EQ(log.rfind("0\tinfo\tsettings are kept in \"settings.json\" (a new file", 0), 0u) << log;
}

TEST_F(Sessions, WithoutADisplayTheFirstLinesSayHowToSeeTheGameAndWhereTheSettingsAre) {
  const std::string log = run("menu", "", "--frames 2", "env -u DISPLAY -u WAYLAND_DISPLAY");
  EXPECT_EQ(
      log.rfind("0\tinfo\tto see the game, run it where there is a display and it opens a window",
                0),
      0u)
      << log;
  EXPECT_NE(log.find("\n0\tinfo\tsettings are kept in \"settings.json\" (a new file"),
            std::string::npos)
      << log;
  // With a script the player chose how to run it: only the settings are told.
  std::ofstream(dir_ / "quit.script") << "at 0 quit\n";
  const std::string scripted =
      run("menu", (dir_ / "quit.script").string(), "", "env -u DISPLAY -u WAYLAND_DISPLAY");
  EXPECT_EQ(scripted.find("to see the game"), std::string::npos) << scripted;
  EXPECT_EQ(
      scripted.rfind(
          "0\tinfo\tsettings are kept in \"settings.json\"; --settings FILE keeps them elsewhere",
          0),
      0u)
      << scripted;
}

TEST_F(Sessions, TheCheckpointIsRecordedOnceAndContinuedFromTheMenu) {
  EXPECT_EQ(lines(run("menu", "", "--frames 3"), flowTexts),
            std::vector<std::string>{"1: bisa lanjut: False"});
  EXPECT_EQ(lines(run("labirin", "", "--frames 3"), flowTexts),
            (std::vector<std::string>{"1: bisa lanjut: False", "1: menyimpan... ",
                                      "1: bisa lanjutt scene ini?: True"}));
  EXPECT_EQ(settings()["lanjut"], nlohmann::json::parse(R"({"int": 1})"));
  EXPECT_EQ(lines(run("labirin", "", "--frames 3"), flowTexts),
            (std::vector<std::string>{"1: bisa lanjut: True", "1: scene ini sudah disimpan."}));
  const std::string log = run("menu", "continue.script");
  EXPECT_EQ(lines(log, flowTexts),
            (std::vector<std::string>{"1: bisa lanjut: True", "362: bisa lanjut: True",
                                      "362: scene ini sudah disimpan."}));
  EXPECT_EQ(dump("continued.json")["scenes"][0]["name"], "labirin");
}

TEST_F(Sessions, AStoredTwoIsNoCheckpointAndTheMenuWritesZero) {
  std::ofstream(dir_ / "settings.json") << R"({"lanjut": {"int": 2}})";
  EXPECT_EQ(lines(run("menu", "", "--frames 3"), flowTexts),
            std::vector<std::string>{"1: bisa lanjut: False"});
  EXPECT_EQ(settings()["lanjut"], nlohmann::json::parse(R"({"int": 0})"));
}

TEST_F(Sessions, PauseResumeAndOptionsThatTheNextRunReadsBack) {
  const std::string log = run("bangun", "pause.script");
  EXPECT_EQ(overlay(dump("playing.json")), 59);
  EXPECT_EQ(overlay(dump("paused.json")), "None");
  EXPECT_EQ(component(dump("paused.json"), "Jeda/PauseScreen", "pengaturan")["fields"]["dipause"],
            true);
  EXPECT_EQ(overlay(dump("resumed.json")), 59)
      << "a second \"Pause\" resumes with the groups that were shown";
  EXPECT_EQ(component(dump("resumed.json"), "Jeda/PauseScreen", "pengaturan")["fields"]["dipause"],
            false);
  EXPECT_EQ(component(dump("subpanel.json"), "Jeda/PauseScreen", "pengaturan")["fields"]["dipause"],
            true)
      << "\"Pause\" does nothing while the settings sub-panel is open";
  const nlohmann::json end = dump("end.json");
  EXPECT_EQ(overlay(end), 59);
  EXPECT_EQ(component(end, "Player/Main Camera", "player")["fields"]["senifitas"], 25.0);
  EXPECT_EQ(component(end, "Jeda/PauseScreen", "pengaturan")["fields"]["burik"], false);
  // A message text that does not convert names the script's line; the others ran.
  EXPECT_NE(log.find("\terror\t" + (fixtures / "pause.script").string() +
                     ":15: message adjustspeed: \"fast\" is no float: expected a number, got the "
                     "text \"fast\""),
            std::string::npos)
      << log;
  EXPECT_EQ(lines(log, {"cannot convert"}), std::vector<std::string>{});

  // Written every frame, read back by the next run.
  const nlohmann::json stored = settings();
  EXPECT_EQ(stored["burik"], nlohmann::json::parse(R"({"int": 0})"));
  EXPECT_EQ(stored["pp"], nlohmann::json::parse(R"({"int": 1})"));
  EXPECT_EQ(stored["headbob"], nlohmann::json::parse(R"({"int": 1})"));
  EXPECT_EQ(stored["curentlicin"], nlohmann::json::parse(R"({"float": 25.0})"));
  const std::string next = run("kamar", "", "--frames 3");
  EXPECT_NE(
      next.find("settings are kept in \"settings.json\"; --settings FILE keeps them elsewhere"),
      std::string::npos)
      << "no longer a new file: " << next;
  std::ofstream(dir_ / "read.script") << "at 0.05 dump read.json\nat 0.05 quit\n";
  run("kamar", (dir_ / "read.script").string());
  const nlohmann::json read = dump("read.json");
  EXPECT_EQ(component(read, "Player/Main Camera", "player")["fields"]["senifitas"], 25.0);
  const nlohmann::json& options = component(read, "Jeda/PauseScreen", "pengaturan")["fields"];
  EXPECT_EQ(options["burik"], false);
  EXPECT_EQ(options["postp"], true);
  EXPECT_EQ(options["headbobb"], true);
}

}  // namespace
