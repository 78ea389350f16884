// The committed playthroughs (tests/fixtures/route/*.route and the scripts made from them),
// replayed by the real executable as their expectations say: the expected log lines in order,
// the scene they end in, the same log twice byte for byte and the same log as the recording, and
// what each route set out to do. Then the tool itself: --check on a script gone stale, and the
// exit statuses of a route with mistakes and of one that cannot be played.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/headless_game.h"

namespace {

namespace fs = std::filesystem;
using lamplight::testing::GameFolder;
using lamplight::testing::LogLine;
using lamplight::testing::Outcome;
using lamplight::testing::playedAsRecorded;
using lamplight::testing::readFile;
using lamplight::testing::replay;
using lamplight::testing::shellQuoted;

const fs::path routes = LAMPLIGHT_FIXTURES "/route";

// The lines of frames, the run's first lines (frame 0: where the settings are) left out.
std::vector<std::string> frameLines(const std::string& log) {
  // The recording and the replay are made by two programs with settings of their own, so the lines
  // of frame 0 may differ between them. The tab belongs to the comparison: "0" with a tab matches
  // frame 0 only, not frame 10, whose line begins with "1".
  std::vector<std::string> out;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("0\t", 0) != 0) out.push_back(line);
  return out;
}

// Searches the first scene of the dump and returns a pointer into it, or null if no object has the
// path. The dump must outlive the pointer.
const nlohmann::json* object(const nlohmann::json& dump, const std::string& path) {
  for (const auto& o : dump["scenes"][0]["objects"])
    if (o["path"] == path) return &o;
  return nullptr;
}
// False for an object that is switched off and for one that is not in the dump at all, so a check
// for "not active" accepts both.
bool active(const nlohmann::json& dump, const std::string& path) {
  const nlohmann::json* o = object(dump, path);
  return o && (*o)["activeInHierarchy"].get<bool>();
}
// Returns the first component of that type on the object. Null means that either the object or the
// component is missing.
const nlohmann::json* component(const nlohmann::json& dump, const std::string& path,
                                const std::string& type) {
  if (const nlohmann::json* o = object(dump, path))
    for (const auto& c : (*o)["components"])
      if (c["type"] == type) return &c;
  return nullptr;
}

// Runs the route tool in the folder.
Outcome tool(const GameFolder& folder, const std::vector<std::string>& args) {
  // The shell changes into the folder, so relative names among the arguments and the two output
  // files belong there, while the test's own working directory stays as it is. The SDL drivers
  // need neither a screen nor a sound device. Each argument is quoted, so spaces do not split it.
  // The next run in the same folder overwrites both output files.
  std::string command = "cd " + shellQuoted(folder.dir().string()) +
                        " && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " +
                        shellQuoted(LAMPLIGHT_ROUTE);
  for (const std::string& a : args) command += " " + shellQuoted(a);
  command += " >tool-out.txt 2>tool-err.txt";
  const int raw = std::system(command.c_str());
  Outcome r;
  // The status is the tool's own exit status. -1, which no normal exit gives, stands for a shell
  // that was ended otherwise.
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = readFile(folder / "tool-out.txt");
  r.err = readFile(folder / "tool-err.txt");
  return r;
}

// The name is that of the files in the fixture folder, without the extension: "lorong" means
// lorong.route and lorong.script. It also names the test's folder and the test itself.
struct Playthrough {
  std::string name;
  // What the route set out to do, seen in the state the run ended with.
  std::function<void(const nlohmann::json& end)> check;
};

// GoogleTest finds this by its name and argument types. Without it the parameter would be printed
// as raw bytes.
void PrintTo(const Playthrough& p, std::ostream* os) { *os << p.name; }

class Replays : public ::testing::TestWithParam<Playthrough> {};

TEST_P(Replays, TheScriptPlaysTheRecordedRunAgainByteForByte) {
  const Playthrough& p = GetParam();
  GameFolder folder("replay-" + p.name);
  const fs::path script = routes / (p.name + ".script");
  const auto first = replay(folder, script, "first.log");
  ASSERT_TRUE(playedAsRecorded(first)) << first.outcome.log;
  EXPECT_EQ(first.outcome.log.find("\terror\t"), std::string::npos) << first.outcome.log;
  // The state at the end lies beside the log under a name made from the log's. It is parsed now
  // because the second replay uses the same log name.
  const nlohmann::json end = nlohmann::json::parse(readFile(folder / "first-end.json"));

  const auto second = replay(folder, script, "first.log");
  // Here the two logs are compared whole, frame 0 included, since both come from the same program,
  // folder and script.
  EXPECT_EQ(first.outcome.log, second.outcome.log) << "the same script and seed, another log";

  // The recording's own log: the replay's, frame by frame.
  const Outcome recorded =
      tool(folder, {"--check", (routes / (p.name + ".route")).string(), "--log", "recorded.log"});
  // Status 0 means that playing the route again gives the committed script and expectations. The
  // log it writes on the way is compared next.
  EXPECT_EQ(recorded.status, 0) << recorded.err;
  // Two different programs wrote these logs, so only the lines of the frames have to agree, with
  // their frame numbers.
  EXPECT_EQ(frameLines(readFile(folder / "recorded.log")), frameLines(first.outcome.log));

  p.check(end);
}

// The last argument names each test after its route. GoogleTest allows only letters, digits and
// underscores there and wants the names to differ, which a new route's name has to respect.
// "mulai" and "lanjut" check nothing in the final state; for them the comparisons of the logs and
// of the end scene have to do.
INSTANTIATE_TEST_SUITE_P(
    CommittedRoutes, Replays,
    ::testing::Values(
        Playthrough{
            "lorong",
            [](const nlohmann::json& end) {
              // Round the wall and back: beside the statue, facing it.
              const auto at = (*object(end, "Player"))["position"];
              // The distance is measured on the ground, from x and z, around the point (0, 1.5).
              // The height at index 1 is left out.
              EXPECT_LT(std::hypot(at[0].get<double>() - 0, at[2].get<double>() - 1.5), 1.25) << at;
              // The crosshair on it: its prompt is up.
              EXPECT_EQ((*component(end, "HUD/Prompt", "RichLabel"))["properties"]["text"],
                        "patung");
            }},
        Playthrough{"kejar",
                    [](const nlohmann::json& end) {
                      EXPECT_TRUE(active(end, "Patung")) << "the retry started the scene over";
                      EXPECT_TRUE(active(end, "Hantu/Sosok"));
                    }},
        Playthrough{"gudang",
                    [](const nlohmann::json& end) {
                      // These two hold whether the object was switched off or taken out of the
                      // scene; see active().
                      EXPECT_FALSE(active(end, "KapakKayu"));
                      EXPECT_FALSE(active(end, "Kayu"));
                      EXPECT_TRUE(active(end, "Player/Camera/Kapak")) << "the axe in hand";
                      EXPECT_EQ((*component(end, "Saklar", "saklar"))["fields"]["lampuidup"], false)
                          << "switched on and off again";
                    }},
        Playthrough{"bangun",
                    [](const nlohmann::json& end) {
                      EXPECT_TRUE(active(end, "Player"));
                      EXPECT_TRUE(active(end, "Senter"));
                      EXPECT_FALSE(active(end, "PlayerTidur"));
                      EXPECT_FALSE(active(end, "Meja/TrigerHp")) << "the phone was picked up";
                    }},
        Playthrough{
            "rumah",
            [](const nlohmann::json& end) {
              // Out of the bedroom to the axe's place and back to the bedroom door,
              // through the house's own walls and doorways.
              const auto at = (*object(end, "Player"))["position"];
              // The point is x 4.5 and z -5.25, hence the plus sign.
              EXPECT_LT(std::hypot(at[0].get<double>() - 4.5, at[2].get<double>() + 5.25), 1.0)
                  << at;
            }},
        Playthrough{"mulai", [](const nlohmann::json&) {}},
        Playthrough{"lanjut", [](const nlohmann::json&) {}}),
    [](const ::testing::TestParamInfo<Playthrough>& info) { return info.param.name; });

TEST(RunHelper, ShowsInOrderFindsTheLinesInTheirOrderAndNamesTheFirstMissing) {
  // A log line is frame, level and text with tabs between. A line feed within a text is written as
  // a backslash and an n and turned back when the lines are read, so the expected text below has a
  // real one.
  const std::vector<LogLine> log = lamplight::testing::logLines(
      "0\tinfo\tsettings\n1\tinfo\ta\n5\twarning\tc\n9\tinfo\tb\n9\tinfo\ttwo\\nlines\n");
  struct Case {
    std::vector<std::string> expected;
    std::string failure;  // "" : shown
  };
  // Lines in between may be skipped, but the search goes on only after the last line found. "c"
  // comes in frame 5 and "b" in frame 9, so "b", "c" fails at the second. One logged line serves
  // one expected line, so "a" twice fails as well, and an empty list is shown by any log.
  const std::vector<Case> cases = {
      {{"a", "c"}, ""},
      {{"a", "b", "two\nlines"}, ""},
      {{}, ""},
      {{"b", "c"}, "the log has no line \"c\" after \"b\" (expected line 2 of 2)"},
      {{"a", "a"}, "the log has no line \"a\" after \"a\" (expected line 2 of 2)"},
      {{"d"}, "the log has no line \"d\" (expected line 1 of 1)"},
  };
  for (const Case& c : cases) {
    const auto shown = lamplight::testing::showsInOrder(log, c.expected);
    EXPECT_EQ(static_cast<bool>(shown), c.failure.empty()) << c.failure;
    if (!shown) {
      EXPECT_EQ(shown.message(), c.failure);
    }
  }
}

TEST(RunHelper, AReplayThatEndsElsewhereOrMissesALineIsNoReplayOfTheRecording) {
  GameFolder folder("replay-helper");
  std::string error;
  auto e = lamplight::route::readExpectations(routes / "lanjut.expect", error);
  ASSERT_TRUE(e) << error;
  // The expectations are looked for beside the script, so the copy can be given changed ones
  // without touching the committed file.
  fs::copy_file(routes / "lanjut.script", folder / "lanjut.script");
  auto replayWith = [&](const lamplight::route::Expectations& changed) {
    // Reading the expectations has already turned their paths into full ones, so they mean the
    // same from this folder. Each call overwrites the file of the one before.
    std::ofstream(folder / "lanjut.expect") << lamplight::route::expectationsText(changed, {});
    return playedAsRecorded(replay(folder, folder / "lanjut.script"));
  };
  // The unchanged expectations go first: once they pass, the failures below can only come from
  // what was changed.
  EXPECT_TRUE(replayWith(*e)) << "the copy, its paths in full, replays as the original";

  auto elsewhere = *e;
  elsewhere.end = "menu";
  const auto ended = replayWith(elsewhere);
  EXPECT_FALSE(ended);
  EXPECT_STREQ(ended.message(), "the replay ended in the scene \"labirin\", not \"menu\"");

  auto more = *e;
  more.log.push_back("scene pindah ke labirin");
  const auto missed = replayWith(more);
  EXPECT_FALSE(missed);
  EXPECT_STREQ(missed.message(),
               "the log has no line \"scene pindah ke labirin\" after \"bisa lanjut: True\" "
               "(expected line 2 of 2)");
}

// A route of its own in the test's folder, its resources given in full.
class Tool : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ofstream(folder_ / "walk.route")
        << "scene lorong\nresources " << (lamplight::testing::gameAssets).string() << " "
        << routes.string() << "\n\nwalk to Tujuan\nclick\n";
  }
  // The running test's name is part of the folder's, so the tests of this class do not write into
  // each other's files.
  GameFolder folder_{std::string("route-tool-") +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

TEST_F(Tool, CheckFindsAScriptOrExpectationsThatAreNotWhatTheRoutePlays) {
  // Without --check the tool writes walk.script and walk.expect beside the route. Everything below
  // starts from these two.
  const Outcome made = tool(folder_, {"walk.route"});
  ASSERT_EQ(made.status, 0) << made.err;
  EXPECT_NE(made.out.find("walk.route:4: walk to Tujuan: done at"), std::string::npos) << made.out;
  const std::string script = readFile(folder_ / "walk.script");
  EXPECT_EQ(
      script.rfind("# Generated by lamplight-route from " + (folder_ / "walk.route").string(), 0),
      0u)
      << script;
  EXPECT_NE(script.find("#   lamplight-route " + (folder_ / "walk.route").string() + "\n"),
            std::string::npos);
  EXPECT_NE(script.find("#   lamplight --headless --script " + (folder_ / "walk.script").string() +
                        " --scene lorong\n#     --resources RESOURCES --settings NEW\n"),
            std::string::npos)
      << script;
  EXPECT_TRUE(fs::exists(folder_ / "walk.expect"));
  // Freshly made outputs must pass, or the failures below would say nothing about the changes.
  EXPECT_EQ(tool(folder_, {"--check", "walk.route"}).status, 0);

  // A line changed by hand.
  const std::string changed =
      script.substr(0, script.rfind("mouse left click")) + "mouse right click\n" +
      script.substr(script.find('\n', script.rfind("mouse left click")) + 1);
  // Only the command of the last click is replaced. Its time before it and all the lines after it
  // stay, so the script differs from the generated one in a single line.
  std::ofstream(folder_ / "walk.script", std::ios::binary) << changed;
  const Outcome stale = tool(folder_, {"--check", "walk.route"});
  EXPECT_EQ(stale.status, 1);
  EXPECT_NE(stale.err.find("walk.script is not what the route plays now"), std::string::npos)
      << stale.err;
  // The message quotes the line in the file first and then the one the route gives now.
  EXPECT_NE(stale.err.find("mouse right click\", now \""), std::string::npos) << stale.err;
  EXPECT_NE(stale.err.find("run lamplight-route walk.route and commit the outputs"),
            std::string::npos);

  // The script is put back first, so that the missing expectations are the only thing left to
  // find.
  std::ofstream(folder_ / "walk.script", std::ios::binary) << script;
  fs::remove(folder_ / "walk.expect");
  const Outcome missing = tool(folder_, {"--check", "walk.route"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("walk.expect is missing"), std::string::npos) << missing.err;
}

TEST_F(Tool, ARouteWithMistakesExitsWith2AndOneThatFailsWith3) {
  // Two mistakes on two lines, and both must be named in one run. "walk " takes five characters,
  // so the word that should have been "to" starts in column 6.
  std::ofstream(folder_ / "bad.route") << "scene lorong\nwalk Tujuan\njump\n";
  const Outcome bad = tool(folder_, {"bad.route"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("bad.route:2:6: expected \"to\" after walk, not \"Tujuan\"\n"),
            std::string::npos)
      << bad.err;
  EXPECT_NE(bad.err.find("bad.route:3:1: unknown step \"jump\""), std::string::npos) << bad.err;

  // This route reads without mistakes and fails only when played, as no path leads into the closed
  // pen. That is what sets status 3 apart from status 2.
  std::ofstream(folder_ / "lost.route")
      << "scene lorong\nresources " << lamplight::testing::gameAssets.string() << " "
      << routes.string() << "\nwalk to Kurungan/Terkunci\n";
  const Outcome lost = tool(folder_, {"lost.route"});
  EXPECT_EQ(lost.status, 3);
  EXPECT_NE(
      lost.err.find("lost.route:3:1: walk to Kurungan/Terkunci: no way over the navigation mesh"),
      std::string::npos)
      << lost.err;
  EXPECT_FALSE(fs::exists(folder_ / "lost.script")) << "nothing is written for a route that failed";

  // A resource folder that does not exist counts as a mistake in the route, with status 2, and not
  // as a failed playthrough.
  std::ofstream(folder_ / "far.route") << "resources nowhere\nwait 1\n";
  const Outcome far = tool(folder_, {"far.route"});
  EXPECT_EQ(far.status, 2);
  EXPECT_NE(far.err.find("far.route: the resource folder \"nowhere\""), std::string::npos)
      << far.err;
}

}  // namespace
