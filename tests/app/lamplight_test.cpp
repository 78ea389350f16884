// The game executable, run headless as a player's session would be: command line, input script,
// log file, exit status.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/headless_game.h"

namespace {

namespace fs = std::filesystem;
using lamplight::testing::GameFolder;
using lamplight::testing::Outcome;
using lamplight::testing::readFile;

// Joined by the compiler from adjacent literals, so LAMPLIGHT_FIXTURES has to be defined as a
// quoted string.
const std::string fixtures = LAMPLIGHT_FIXTURES "/app";

// A fresh folder per test; the game runs in it, with its own settings file and log, and with the
// game's own resource folder with the fixture scenes added: whatever the game needs at every
// scene load (templates, tables) is there, as in a real run.
class Lamplight : public ::testing::Test {
 protected:
  void SetUp() override { folder_.resources({{fs::path(fixtures) / "resources", {}}}); }

  // Runs the game in the test's folder with `args`; `env` is put before the command.
  Outcome run(const std::vector<std::string>& args, const std::string& logName = "game.log",
              const std::string& env = "") {
    return folder_.run(args, logName, env);
  }
  // A headless run of the fixture resources with a settings file of its own.
  Outcome game(std::vector<std::string> args, const std::string& logName = "game.log") {
    // The log name goes both to the game and to run, so that the outcome's log is the file this
    // run wrote. The caller's arguments come after the common ones.
    std::vector<std::string> all = {"--headless",
                                    "--resources",
                                    (dir_ / "resources").string(),
                                    "--settings",
                                    (dir_ / "settings.json").string(),
                                    "--log",
                                    logName};
    all.insert(all.end(), args.begin(), args.end());
    return run(all, logName);
  }

  // Named after the running test, which keeps the tests' folders apart.
  GameFolder folder_{std::string("app-") +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name()};
  // Initialised from folder_, so it must stay declared after it: members are initialised in the
  // order of their declaration.
  const fs::path& dir_ = folder_.dir();
};

TEST_F(Lamplight, TheSameScriptTwiceGivesTheSameLogByteForByte) {
  // Both runs share one folder, so each needs a log name of its own.
  const Outcome first =
      game({"--scene", "lamps", "--script", fixtures + "/play.script"}, "first.log");
  const Outcome second =
      game({"--scene", "lamps", "--script", fixtures + "/play.script"}, "second.log");
  ASSERT_EQ(first.status, 0) << first.err;
  ASSERT_EQ(second.status, 0) << second.err;
  // Equality of the whole text means that nothing varying from run to run, such as the wall-clock
  // time, may enter the log.
  EXPECT_EQ(first.log, second.log);

  // The log is the game's session: lines with frame, level and escaped message.
  EXPECT_NE(first.log.find("1\tinfo\thall lamp: on\n"), std::string::npos) << first.log;
  // Frame n starts at (n - 1) / 60 s, so frame 46 starts at 0.75 s and frame 61 at 1 s.
  EXPECT_NE(first.log.find("46\tinfo\thall lamp hears: first words\n"), std::string::npos)
      << first.log;
  // The newline and tab of the message appear as backslash escapes, which keeps a record on one
  // line and its tabs free to separate the columns.
  EXPECT_NE(first.log.find("61\tinfo\thall lamp hears: two\\nlines\\twith a tab\n"),
            std::string::npos)
      << first.log;
  // A message to an object that does not exist is logged with its script line, yet the run goes on
  // and still exits with 0.
  EXPECT_NE(first.log.find("error\t" + fixtures +
                           "/play.script:14: message say: no active scene object \"Nobody\""),
            std::string::npos);
  // The screenshot is drawn offscreen into the run's folder: a PNG, and no error about it.
  EXPECT_EQ(first.log.find("play.script:15: screenshot"), std::string::npos) << first.log;
  // The eight bytes are the signature that opens every PNG file.
  EXPECT_EQ(readFile(dir_ / "shot.png").substr(0, 8), "\x89PNG\r\n\x1a\n");
  // The time counts completed frames: 121 / 60 = 2.01667 s.
  const std::string last =
      "121\tinfo\theadless run ended after 121 frames (2.01667 s): the game quit\n";
  // Without this check a shorter log would make the subtraction below wrap around. Comparing the
  // end, rather than searching, also proves that nothing is logged after this line.
  ASSERT_GE(first.log.size(), last.size());
  EXPECT_EQ(first.log.substr(first.log.size() - last.size()), last);
}

TEST_F(Lamplight, BadOptionsExitWith2AndNameTheOption) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // Each case pairs the arguments with a text that standard error must contain. "0x100" is a width
  // of 0 and a height of 100, not a hexadecimal number. The log path lies under /proc, where a
  // folder cannot be created.
  const std::vector<Case> cases = {
      {{"--fps", "0"}, "--fps"},
      {{"--fps", "fast"}, "--fps"},
      {{"--frames", "-3"}, "--frames"},
      {{"--seconds", "0"}, "--seconds"},
      {{"--seed", "-1"}, "--seed"},
      {{"--size", "1920"}, "expected WxH, such as 1280x720, not 1920"},
      {{"--size", "0x100"}, "expected WxH, such as 1280x720, not 0x100"},
      {{"--scene"}, "--scene"},
      {{"--windowed"}, "--windowed"},
      {{"stray"}, "stray"},
      {{"--script", "/nonexistent/run.script"},
       "cannot read the input script \"/nonexistent/run.script\""},
      {{"--resources", "/nonexistent/assets"},
       "--resources: \"/nonexistent/assets\" is not a folder"},
      {{"--log", "/proc/nowhere/game.log"},
       "--log: cannot open log file \"/proc/nowhere/game.log\" for writing"},
  };
  for (const Case& c : cases) {
    // The base options are valid, so the refusal comes from the case's own. The limit of 5 frames
    // keeps the run short should a bad option be accepted.
    std::vector<std::string> args = {"--headless", "--frames", "5"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome r = run(args);
    EXPECT_EQ(r.status, 2) << c.args[0] << ": " << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args[0] << ": " << r.err;
    // The closing line of a headless run must be missing from standard output.
    EXPECT_EQ(r.out.find("headless run ended"), std::string::npos) << "the game must not start";
  }
}

TEST_F(Lamplight, BadScriptLinesExitWith2NamingEachLine) {
  const std::string script = fixtures + "/bad.script";
  const Outcome r = game({"--scene", "lamps", "--script", script});
  EXPECT_EQ(r.status, 2);
  // The whole log is compared: all three bad lines are reported, not just the first, and nothing
  // else is. Frame 0 places the errors before the first frame.
  EXPECT_EQ(r.log, "0\terror\t" + script +
                       ":3: unknown key \"lshift\" (did you mean \"leftshift\"?)\n" + "0\terror\t" +
                       script + ":4: expected down, up, click, not \"press\"\n" + "0\terror\t" +
                       script + ":5: a command line starts with \"at T\", not \"key\"\n");
  EXPECT_NE(r.err.find(script + ":4: expected down, up, click"), std::string::npos) << r.err;
}

TEST_F(Lamplight, AFirstSceneThatCannotLoadExitsWith3NamingIt) {
  const Outcome missing = game({"--scene", "nowhere", "--frames", "10"});
  EXPECT_EQ(missing.status, 3);
  // The load fails in frame 1, after start-up, and has a status of its own: 3, where bad options
  // and scripts give 2.
  EXPECT_NE(missing.log.find("1\terror\tcannot load scene \"nowhere\": "), std::string::npos)
      << missing.log;
  EXPECT_EQ(missing.log.find("headless run ended"), std::string::npos) << missing.log;

  // A scene file with a mistake in it: the message names the file, the object and the field.
  const Outcome broken =
      run({"--headless", "--resources", fixtures + "/broken", "--settings",
           (dir_ / "settings.json").string(), "--scene", "lamps", "--log", "game.log"});
  // This run bypasses game, which would name the test folder's own resources instead of the broken
  // ones.
  EXPECT_EQ(broken.status, 3);
  EXPECT_NE(broken.log.find("cannot load scene \"lamps\""), std::string::npos) << broken.log;
  EXPECT_NE(broken.log.find("scenes/lamps.json"), std::string::npos) << broken.log;
  // The misspelt field name as the scene file has it; the lamp's field is "cycles", as the dump
  // test shows.
  EXPECT_NE(broken.log.find("cycels"), std::string::npos) << broken.log;
}

TEST_F(Lamplight, DumpWritesTheStateOfTheLoadedScenes) {
  const Outcome r = game({"--scene", "lamps", "--script", fixtures + "/dump.script"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::ifstream in(dir_ / "out" / "state.json");
  // Stops here when the file is missing, since parsing an empty stream would throw.
  ASSERT_TRUE(in) << "a relative path is taken from the folder the game started in";
  const nlohmann::json dump = nlohmann::json::parse(in);

  EXPECT_EQ(dump["frame"], 37);  // the frame that starts at 0.6 s
  EXPECT_EQ(dump["time"], 0.6);
  // Asserted rather than expected, because the lines below index both scenes.
  ASSERT_EQ(dump["scenes"].size(), 2u);
  EXPECT_EQ(dump["scenes"][0]["name"], "lamps");
  EXPECT_EQ(dump["scenes"][1]["name"], "kept");
  const nlohmann::json& objects = dump["scenes"][0]["objects"];
  std::map<std::string, nlohmann::json> byPath;
  // Keyed by path so that the checks do not depend on the order of the objects. Two objects with
  // the same path would share an entry and fail the count of 5.
  for (const auto& o : objects) byPath[o["path"]] = o;
  ASSERT_EQ(byPath.size(), 5u) << objects.dump();

  const nlohmann::json& lamp = byPath["Hall/Lamp"];
  EXPECT_EQ(lamp["position"], nlohmann::json::parse("[0.0, 2.5, 5.0]")) << "world position";
  EXPECT_EQ(lamp["tag"], "Untagged");
  EXPECT_EQ(lamp["layer"], 0);
  ASSERT_EQ(lamp["components"].size(), 2u);
  EXPECT_EQ(lamp["components"][0]["type"], "Transform");
  // The Transform comes first, so index 1 is the object's own component. Its pattern steps of 0.25
  // s last 15 frames each at 60 frames a second.
  const nlohmann::json& flicker = lamp["components"][1];
  EXPECT_EQ(flicker["type"], "FlickerLamp");
  EXPECT_EQ(flicker["enabled"], true);
  // On at frame 1, off at 16, on again at 31: three switches by 0.6 s.
  EXPECT_EQ(flicker["fields"],
            nlohmann::json::parse(R"({"label": "hall lamp", "pattern": [0.25, 0.25], "cycles": 2,
                                                         "lit": true, "switches": 3,
                                                         "lastHeard": "before the dump"})"));

  EXPECT_EQ(byPath["Cellar"]["activeSelf"], false);
  EXPECT_EQ(byPath["Cellar"]["tag"], "Respawn");
  // Active in itself but not in the hierarchy, because its parent, Cellar, is inactive.
  const nlohmann::json& old = byPath["Cellar/Old lamp"];
  EXPECT_EQ(old["activeSelf"], true);
  EXPECT_EQ(old["activeInHierarchy"], false);
  EXPECT_EQ(old["components"][1]["fields"]["switches"], 0) << "an inactive lamp never flickered";
  EXPECT_EQ(byPath["Clock"]["components"][1]["fields"],
            nlohmann::json::parse(R"({"seconds": 4.0})"));
}

TEST_F(Lamplight, WithoutADisplayTheGameSaysItRunsHeadless) {
  // Built without --headless, and env removes both display variables, so the fallback is tested
  // even on a machine that has a display.
  const Outcome r =
      run({"--resources", (dir_ / "resources").string(), "--scene", "lamps", "--settings",
           (dir_ / "settings.json").string(), "--frames", "3", "--log", "game.log"},
          "game.log", "env -u DISPLAY -u WAYLAND_DISPLAY");
  EXPECT_EQ(r.status, 0) << r.err;
  // Takes the first line with its newline. If there is none, npos + 1 wraps to 0 and the empty
  // text fails the comparison.
  EXPECT_EQ(r.log.substr(0, r.log.find('\n') + 1), "0\tinfo\tno display: the game runs headless\n");
  EXPECT_NE(r.log.find("3\tinfo\theadless run ended after 3 frames (0.05 s): the frame limit\n"),
            std::string::npos)
      << r.log;
}

TEST_F(Lamplight, TheRepositorysAssetsAndMenuAreTheDefaults) {
  // Neither --resources nor --scene is given, so the game has to find both by itself.
  const Outcome r = run({"--headless", "--settings", (dir_ / "settings.json").string(), "--log",
                         "game.log", "--frames", "3"});
  EXPECT_EQ(r.status, 0) << r.err;
  // The tabs on both sides match the level column, so an info message that mentions an error does
  // not count.
  EXPECT_EQ(r.log.find("\terror\t"), std::string::npos) << r.log;
  EXPECT_NE(r.log.find("3\tinfo\theadless run ended after 3 frames (0.05 s): the frame limit\n"),
            std::string::npos)
      << r.log;
}

TEST_F(Lamplight, ARunWithoutLimitsEndsWhenTheGameQuits) {
  // The fixture scene's timer quits after 4 s of scaled time.
  const Outcome r = game({"--scene", "lamps"});
  EXPECT_EQ(r.status, 0) << r.err;
  // The timer's 4 s are reached at the start of frame 241, since 240 / 60 = 4. The line below
  // counts that frame as completed: 241 / 60 = 4.01667 s.
  EXPECT_NE(r.log.find("241\tinfo\tquitting after 4 s\n"), std::string::npos) << r.log;
  EXPECT_NE(
      r.log.find("241\tinfo\theadless run ended after 241 frames (4.01667 s): the game quit\n"),
      std::string::npos)
      << r.log;
}

TEST_F(Lamplight, ValidateReportsEveryProblemOfTheResourceFolder) {
  const Outcome good =
      run({"--validate", "--resources", fixtures + "/resources", "--log", "game.log"});
  EXPECT_EQ(good.status, 0) << good.err;
  // The same broken folder as in the scene load test, checked here without naming a scene. Its one
  // mistake gives the count of 1 below, and the status is 3, as for a scene that fails to load.
  const Outcome bad = run({"--validate", "--resources", fixtures + "/broken", "--log", "game.log"});
  EXPECT_EQ(bad.status, 3);
  EXPECT_NE(bad.log.find("\terror\t"), std::string::npos) << bad.log;
  EXPECT_NE(bad.log.find("cycels"), std::string::npos) << bad.log;
  EXPECT_NE(bad.log.find("validation: 1 problem(s)"), std::string::npos) << bad.log;
}

}  // namespace
