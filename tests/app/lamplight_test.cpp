// The game executable, run headless as a player's session would be: command line, input script,
// log file, exit status.
#include <gtest/gtest.h>

#include <algorithm>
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

  GameFolder folder_{std::string("app-") +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name()};
  const fs::path& dir_ = folder_.dir();
};

TEST_F(Lamplight, TheSameScriptTwiceGivesTheSameLogByteForByte) {
  const Outcome first =
      game({"--scene", "lamps", "--script", fixtures + "/play.script"}, "first.log");
  const Outcome second =
      game({"--scene", "lamps", "--script", fixtures + "/play.script"}, "second.log");
  ASSERT_EQ(first.status, 0) << first.err;
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_EQ(first.log, second.log);

  // The log is the game's session: lines with frame, level and escaped message.
  EXPECT_NE(first.log.find("1\tinfo\thall lamp: on\n"), std::string::npos) << first.log;
  EXPECT_NE(first.log.find("46\tinfo\thall lamp hears: first words\n"), std::string::npos)
      << first.log;
  EXPECT_NE(first.log.find("61\tinfo\thall lamp hears: two\\nlines\\twith a tab\n"),
            std::string::npos)
      << first.log;
  EXPECT_NE(first.log.find("error\t" + fixtures +
                           "/play.script:14: message say: no active scene object \"Nobody\""),
            std::string::npos);
  // The screenshot is drawn offscreen into the run's folder: a PNG, and no error about it.
  EXPECT_EQ(first.log.find("play.script:15: screenshot"), std::string::npos) << first.log;
  EXPECT_EQ(readFile(dir_ / "shot.png").substr(0, 8), "\x89PNG\r\n\x1a\n");
  const std::string last =
      "121\tinfo\theadless run ended after 121 frames (2.01667 s): the game quit\n";
  ASSERT_GE(first.log.size(), last.size());
  EXPECT_EQ(first.log.substr(first.log.size() - last.size()), last);
}

TEST_F(Lamplight, BadOptionsExitWith2AndNameTheOption) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{"--fps", "0"}, "--fps: expected frames per second, a whole number from 1 to 1000, not 0"},
      {{"--fps", "fast"}, "--fps: expected frames per second, a whole number from 1 to 1000, not fast"},
      {{"--fps", "1.5"}, "--fps: expected frames per second, a whole number from 1 to 1000, not 1.5"},
      {{"--frames", "-3"},
       "--frames: expected a number of frames, a whole number from 1 to 1000000000000, not -3"},
      {{"--frames", "0"},
       "--frames: expected a number of frames, a whole number from 1 to 1000000000000, not 0"},
      {{"--frames", "99999999999999999999"},
       "--frames: expected a number of frames, a whole number from 1 to 1000000000000, not "
       "99999999999999999999"},
      {{"--seconds", "0"}, "--seconds: expected a number of seconds above 0 and at most 1000000000, not 0"},
      {{"--seconds", "nan"}, "--seconds: expected a number of seconds above 0 and at most 1000000000, not nan"},
      {{"--seconds", "inf"}, "--seconds: expected a number of seconds above 0 and at most 1000000000, not inf"},
      {{"--seconds", "1e300"},
       "--seconds: expected a number of seconds above 0 and at most 1000000000, not 1e300"},
      {{"--seed", "-1"}, "--seed: expected a seed, a whole number from 0 to 4294967295, not -1"},
      {{"--size", "1920"}, "expected WxH, such as 1280x720, each side from 1 to 16384 pixels, not 1920"},
      {{"--size", "0x100"}, "expected WxH, such as 1280x720, each side from 1 to 16384 pixels, not 0x100"},
      {{"--size", "100000x100000"},
       "expected WxH, such as 1280x720, each side from 1 to 16384 pixels, not 100000x100000"},
      {{"--scene"}, "--scene"},
      {{"--windowed"}, "--windowed"},
      {{"stray"}, "stray"},
      {{"--script", "/nonexistent/run.script"},
       "cannot read the input script \"/nonexistent/run.script\": there is no such file"},
      {{"--script", "/dev/zero"},
       "cannot read the input script \"/dev/zero\": it holds more than 16 MiB, the most such a "
       "file may hold"},
      {{"--resources", "/nonexistent/assets"},
       "--resources: \"/nonexistent/assets\" is not a folder"},
      {{"--log", "/proc/nowhere/game.log"},
       "--log: cannot open log file \"/proc/nowhere/game.log\" for writing"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--headless", "--frames", "5"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome r = run(args);
    EXPECT_EQ(r.status, 2) << c.args[0] << ": " << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args[0] << ": " << r.err;
    EXPECT_EQ(r.out.find("headless run ended"), std::string::npos) << "the game must not start";
  }
}

TEST_F(Lamplight, BadScriptLinesExitWith2NamingEachLine) {
  const std::string script = fixtures + "/bad.script";
  const Outcome r = game({"--scene", "lamps", "--script", script});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.log, "0\terror\t" + script +
                       ":3: unknown key \"lshift\" (did you mean \"leftshift\"?)\n" + "0\terror\t" +
                       script + ":4: expected down, up, click, not \"press\"\n" + "0\terror\t" +
                       script + ":5: a command line starts with \"at T\", not \"key\"\n");
  EXPECT_NE(r.err.find(script + ":4: expected down, up, click"), std::string::npos) << r.err;
}

TEST_F(Lamplight, AFirstSceneThatCannotLoadExitsWith3NamingIt) {
  const Outcome missing = game({"--scene", "nowhere", "--frames", "10"});
  EXPECT_EQ(missing.status, 3);
  EXPECT_NE(missing.log.find("1\terror\tcannot load scene \"nowhere\": "), std::string::npos)
      << missing.log;
  EXPECT_EQ(missing.log.find("headless run ended"), std::string::npos) << missing.log;

  // A scene file with a mistake in it: the message names the file, the object and the field.
  const Outcome broken =
      run({"--headless", "--resources", fixtures + "/broken", "--settings",
           (dir_ / "settings.json").string(), "--scene", "lamps", "--log", "game.log"});
  EXPECT_EQ(broken.status, 3);
  EXPECT_NE(broken.log.find("cannot load scene \"lamps\""), std::string::npos) << broken.log;
  EXPECT_NE(broken.log.find("scenes/lamps.json"), std::string::npos) << broken.log;
  EXPECT_NE(broken.log.find("cycels"), std::string::npos) << broken.log;
}

TEST_F(Lamplight, DumpWritesTheStateOfTheLoadedScenes) {
  const Outcome r = game({"--scene", "lamps", "--script", fixtures + "/dump.script"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::ifstream in(dir_ / "out" / "state.json");
  ASSERT_TRUE(in) << "a relative path is taken from the folder the game started in";
  const nlohmann::json dump = nlohmann::json::parse(in);

  EXPECT_EQ(dump["frame"], 37);  // the frame that starts at 0.6 s
  EXPECT_EQ(dump["time"], 0.6);
  ASSERT_EQ(dump["scenes"].size(), 2u);
  EXPECT_EQ(dump["scenes"][0]["name"], "lamps");
  EXPECT_EQ(dump["scenes"][1]["name"], "kept");
  const nlohmann::json& objects = dump["scenes"][0]["objects"];
  std::map<std::string, nlohmann::json> byPath;
  for (const auto& o : objects) byPath[o["path"]] = o;
  ASSERT_EQ(byPath.size(), 5u) << objects.dump();

  const nlohmann::json& lamp = byPath["Hall/Lamp"];
  EXPECT_EQ(lamp["position"], nlohmann::json::parse("[0.0, 2.5, 5.0]")) << "world position";
  EXPECT_EQ(lamp["tag"], "Untagged");
  EXPECT_EQ(lamp["layer"], 0);
  ASSERT_EQ(lamp["components"].size(), 2u);
  EXPECT_EQ(lamp["components"][0]["type"], "Transform");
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
  const nlohmann::json& old = byPath["Cellar/Old lamp"];
  EXPECT_EQ(old["activeSelf"], true);
  EXPECT_EQ(old["activeInHierarchy"], false);
  EXPECT_EQ(old["components"][1]["fields"]["switches"], 0) << "an inactive lamp never flickered";
  EXPECT_EQ(byPath["Clock"]["components"][1]["fields"],
            nlohmann::json::parse(R"({"seconds": 4.0})"));
}

TEST_F(Lamplight, WithoutADisplayTheGameSaysItRunsHeadless) {
  const Outcome r =
      run({"--resources", (dir_ / "resources").string(), "--scene", "lamps", "--settings",
           (dir_ / "settings.json").string(), "--frames", "3", "--log", "game.log"},
          "game.log", "env -u DISPLAY -u WAYLAND_DISPLAY");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.log.substr(0, r.log.find('\n') + 1), "0\tinfo\tno display: the game runs headless\n");
  EXPECT_NE(r.log.find("3\tinfo\theadless run ended after 3 frames (0.05 s): the frame limit\n"),
            std::string::npos)
      << r.log;
}

TEST_F(Lamplight, TheRepositorysAssetsAndMenuAreTheDefaults) {
  const Outcome r = run({"--headless", "--settings", (dir_ / "settings.json").string(), "--log",
                         "game.log", "--frames", "3"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.log.find("\terror\t"), std::string::npos) << r.log;
  EXPECT_NE(r.log.find("3\tinfo\theadless run ended after 3 frames (0.05 s): the frame limit\n"),
            std::string::npos)
      << r.log;
}

TEST_F(Lamplight, ARunWithoutLimitsEndsWhenTheGameQuits) {
  // The fixture scene's timer quits after 4 s of scaled time.
  const Outcome r = game({"--scene", "lamps"});
  EXPECT_EQ(r.status, 0) << r.err;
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
  const Outcome bad = run({"--validate", "--resources", fixtures + "/broken", "--log", "game.log"});
  EXPECT_EQ(bad.status, 3);
  EXPECT_NE(bad.log.find("\terror\t"), std::string::npos) << bad.log;
  EXPECT_NE(bad.log.find("cycels"), std::string::npos) << bad.log;
  EXPECT_NE(bad.log.find("validation: 1 problem(s)"), std::string::npos) << bad.log;
}

}  // namespace

namespace {

class LamplightFiles : public Lamplight {};

// No output of a run may be one of its inputs: the log, a dump or a screenshot over the script,
// the settings or a resource would destroy it before it is read (and the run would not end).
TEST_F(LamplightFiles, AnOutputNamingAnInputIsRefusedWith2AndTheInputIsKept) {
  const std::string script = "at 0.1 quit\n";
  const std::string settings = "{\n  \"lanjut\": {\"int\": 1}\n}\n";
  struct Case {
    std::vector<std::string> args;
    std::string scriptText;  // "" : the plain script above
    std::string message;
  };
  const std::string res = (dir_ / "resources").string();
  const std::vector<Case> cases = {
      {{"--log", "run.script"}, "",
       "--log: \"run.script\" is the input script \"run.script\"; the log would write over it"},
      {{"--log", "./sub/../run.script"}, "",
       "--log: \"./sub/../run.script\" is the input script \"run.script\""},
      {{"--log", "link.script"}, "", "--log: \"link.script\" is the input script \"run.script\""},
      {{"--log", "settings.json"}, "",
       "--log: \"settings.json\" is the settings file \"" + (dir_ / "settings.json").string() + "\""},
      {{"--log", res + "/scenes/lamps.json"}, "",
       "--log: \"" + res + "/scenes/lamps.json\" is a file of the resource folder \"" + res + "\""},
      {{"--settings", "run.script"}, "",
       "--settings: \"run.script\" is the input script \"run.script\"; the settings store writes "
       "its file back"},
      {{}, "at 0.05 dump settings.json\nat 0.1 quit\n",
       "run.script:1: dump \"settings.json\" would write over the settings file \"" +
           (dir_ / "settings.json").string() + "\"; a run never writes over a file it reads"},
      {{}, "at 0.05 screenshot run.script\n",
       "run.script:1: screenshot \"run.script\" would write over the input script \"run.script\""},
      {{}, "at 0.05 dump game.log\n",
       "run.script:1: dump \"game.log\" would write over the log file \"game.log\""},
  };
  for (const Case& c : cases) {
    const std::string text = c.scriptText.empty() ? script : c.scriptText;
    std::ofstream(dir_ / "run.script", std::ios::binary) << text;
    std::ofstream(dir_ / "settings.json", std::ios::binary) << settings;
    fs::remove(dir_ / "link.script");
    fs::create_symlink(dir_ / "run.script", dir_ / "link.script");
    std::vector<std::string> args = {"--headless", "--resources", res,  "--scene",
                                     "lamps",      "--script",    "run.script", "--frames", "30"};
    auto given = [&](const std::string& option) {
      return std::find(c.args.begin(), c.args.end(), option) != c.args.end();
    };
    if (!given("--log")) args.insert(args.end(), {"--log", "game.log"});
    if (!given("--settings")) args.insert(args.end(), {"--settings", (dir_ / "settings.json").string()});
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome r = run(args);
    EXPECT_EQ(r.status, 2) << c.message << "\n" << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(readFile(dir_ / "run.script"), text) << "the script is whole: " << c.message;
    EXPECT_EQ(readFile(dir_ / "settings.json"), settings) << "the settings are whole: " << c.message;
    EXPECT_FALSE(fs::exists(dir_ / "settings.json.damaged")) << c.message;
    EXPECT_EQ(r.out.find("headless run ended"), std::string::npos) << "the game must not start";
  }
  EXPECT_TRUE(fs::is_symlink(dir_ / "resources" / "scenes" / "lamps.json"));
}

}  // namespace

namespace {

// A scene file can wire calls into a loop that --validate cannot see: a button that presses
// itself (twice, so the calls fan out), two that press each other. Each press ends in one error.
TEST_F(Lamplight, ButtonsThatPressThemselvesEndInOneErrorEachAndTheRunGoesOn) {
  const Outcome r = game({"--scene", "loops", "--script", fixtures + "/loops.script"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::size_t errors = 0;
  for (std::size_t at = r.log.find("\terror\t"); at != std::string::npos;
       at = r.log.find("\terror\t", at + 1))
    ++errors;
  EXPECT_EQ(errors, 2u) << r.log;
  EXPECT_NE(r.log.find("7\terror\tcall Loop.Button.press: calls nest more than 64 deep"),
            std::string::npos)
      << r.log;
  EXPECT_NE(r.log.find("13\terror\tcall "), std::string::npos) << r.log;
  EXPECT_NE(r.log.find("19\tinfo\tlamp after the loops hears: still here\n"), std::string::npos)
      << r.log;
  EXPECT_NE(r.log.find("the game quit"), std::string::npos) << r.log;
}

}  // namespace

namespace {

// A resource folder of its own: the game's assets as links, with scenes written by the test.
class LamplightValidate : public Lamplight {
 protected:
  fs::path res() const { return dir_ / "own"; }
  void SetUp() override {
    Lamplight::SetUp();
    const fs::path assets = LAMPLIGHT_SOURCE_DIR "/assets";
    fs::create_directories(res() / "scenes");
    for (const auto& e : fs::directory_iterator(assets))
      if (e.path().filename() != "scenes") fs::create_symlink(e.path(), res() / e.path().filename());
  }
  void scene(const std::string& name, const std::string& text) {
    std::ofstream(res() / "scenes" / (name + ".json"), std::ios::binary) << text;
  }
};

// What the file system can put where a scene should be: each is a named problem of --validate and
// the same words when a run loads it, never an exception.
TEST_F(LamplightValidate, FoldersBrokenLinksAndLoopsNamedLikeScenesAreReportedByBoth) {
  fs::create_directories(res() / "scenes" / "folder.json");
  fs::create_symlink(res() / "scenes" / "gone.json", res() / "scenes" / "dangling.json");
  fs::create_symlink(res() / "scenes" / "loop_b.json", res() / "scenes" / "loop_a.json");
  fs::create_symlink(res() / "scenes" / "loop_a.json", res() / "scenes" / "loop_b.json");
  // A loop of links as a folder of the resource folder, too.
  fs::create_symlink(res() / "loop_dir", res() / "loop_dir");
  const std::vector<std::pair<std::string, std::string>> entries = {
      {"folder", "scenes/folder.json: the file cannot be read: it is a folder, not a file"},
      {"dangling",
       "scenes/dangling.json: the file cannot be read: it is a symbolic link to something that "
       "does not exist"},
      {"loop_a", "scenes/loop_a.json: the file cannot be read: it is a loop of symbolic links"},
      {"loop_b", "scenes/loop_b.json: the file cannot be read: it is a loop of symbolic links"},
  };
  const Outcome v = run({"--validate", "--resources", res().string(), "--log", "game.log"});
  EXPECT_EQ(v.status, 3) << v.err;
  for (const auto& [name, message] : entries) {
    EXPECT_NE(v.log.find("0\terror\t" + message + "\n"), std::string::npos) << message << "\n" << v.log;
    const Outcome r = run({"--headless", "--resources", res().string(), "--settings",
                           (dir_ / "settings.json").string(), "--scene", name, "--frames", "3",
                           "--log", "run.log"},
                          "run.log");
    EXPECT_EQ(r.status, 3) << name << ": " << r.err;
    EXPECT_NE(r.log.find("cannot load scene \"" + name + "\": " + message), std::string::npos)
        << r.log;
  }
  EXPECT_NE(v.log.find("validation: 4 problem(s)"), std::string::npos) << v.log;
}

// Every resource a scene names is looked up as a run would, and the exit status follows what was
// printed: a missing clip, texture, mesh or font is a problem, printed once.
TEST_F(LamplightValidate, EveryResourceASceneNamesIsCheckedAndTheStatusFollowsWhatWasPrinted) {
  scene("things", R"({"objects": [
    {"name": "Radio", "components": [{"type": "AudioSource", "fields": {"clip": "no_such_clip"}}]},
    {"name": "Radio2", "components": [{"type": "AudioSource", "fields": {"clip": "no_such_clip"}}]},
    {"name": "Table", "components": [{"type": "MeshRenderer",
       "fields": {"mesh": "no/such_model", "material": {"texture": "no_such_wood"}}}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Photo", "components": [{"type": "Image", "fields": {"sprite": "no_such_photo"}}]},
      {"name": "Title", "components": [{"type": "Label", "fields": {"font": "NoSuchFont"}}]}]},
    {"name": "Good", "components": [{"type": "AudioSource", "fields": {"clip": "alarm"}},
      {"type": "MeshRenderer", "fields": {"mesh": "box"}}]}
  ]})");
  const Outcome v = run({"--validate", "--resources", res().string(), "--log", "game.log"});
  EXPECT_EQ(v.status, 3) << v.err;
  const std::string f = "0\terror\tscenes/things.json: object ";
  const std::vector<std::string> expected = {
      f + "\"Radio\", component \"AudioSource\", field \"clip\": audio clip \"no_such_clip\" not "
          "found: no file audio/no_such_clip.wav in the resource folder; it plays as silence\n",
      f + "\"Radio2\", component \"AudioSource\", field \"clip\": audio clip \"no_such_clip\" not "
          "found",
      f + "\"Table\", component \"MeshRenderer\", field \"mesh\": mesh \"no/such_model\": no "
          "primitive of that name",
      f + "\"Table\", component \"MeshRenderer\", field \"material\" of, field \"texture\": "
          "texture \"no_such_wood\": no file textures/no_such_wood.png (or .jpg) in the resource "
          "folder\n",
      f + "\"Canvas/Photo\", component \"Image\", field \"sprite\": texture \"no_such_photo\": no "
          "file textures/no_such_photo.png",
      f + "\"Canvas/Title\", component \"Label\", field \"font\": font \"NoSuchFont\": no file "
          "fonts/NoSuchFont.ttf in the resource folder\n",
  };
  for (const std::string& line : expected) {
    const std::size_t at = v.log.find(line);
    EXPECT_NE(at, std::string::npos) << line << "\n" << v.log;
    EXPECT_EQ(v.log.find(line, at + 1), std::string::npos) << "printed twice: " << line;
  }
  EXPECT_EQ(v.log.find("\"Good\""), std::string::npos) << v.log;
  EXPECT_NE(v.log.find("validation: 6 problem(s)"), std::string::npos) << v.log;
  EXPECT_EQ(v.log.find("loads"), std::string::npos) << "a folder with problems never \"loads\"";
}

}  // namespace

namespace {

// A picture or a dump goes into folders that do not exist yet, and a write that fails (here a
// full disk) is an error naming the line; the run goes on.
TEST_F(Lamplight, OutputsMakeTheirFoldersAndAFailedWriteIsReported) {
  std::ofstream(dir_ / "out.script") << "at 0.1 screenshot shots/first/hall.png\n"
                                        "at 0.1 dump states/one/state.json\n"
                                        "at 0.2 screenshot /dev/full\n"
                                        "at 0.2 dump /dev/full\n"
                                        "at 0.3 quit\n";
  const Outcome r = game({"--scene", "lamps", "--script", "out.script"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(readFile(dir_ / "shots" / "first" / "hall.png").substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_TRUE(fs::is_regular_file(dir_ / "states" / "one" / "state.json"));
  EXPECT_NE(r.log.find("13\terror\tout.script:3: screenshot: cannot write \"/dev/full\": No space "
                       "left on device\n"),
            std::string::npos)
      << r.log;
  EXPECT_NE(r.log.find("13\terror\tout.script:4: dump: cannot write \"/dev/full\": No space left "
                       "on device\n"),
            std::string::npos)
      << r.log;
  EXPECT_NE(r.log.find("the game quit"), std::string::npos) << r.log;
}

}  // namespace
