// The recorder on a small scene (tests/fixtures/route/scenes/lorong.json: a wall with a point
// behind it, a closed pen, a statue near the player and a thing far off, two user-interface
// panels one over the other): the script lines it writes and the frames they run in, and every
// way a route fails, named with the step and where the player was.
#include "tools/route/recorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/platform/input_script.h"
#include "tests/headless_game.h"

namespace {

namespace fs = std::filesystem;
using lamplight::route::Problems;
using lamplight::route::readRoute;
using lamplight::route::Recording;
using lamplight::testing::GameFolder;

const fs::path fixture = LAMPLIGHT_FIXTURES "/route";

// All tests share one game folder, which is set up once for the suite. It is static because play()
// is, and each recording removes the settings file before it starts.
class Recorder : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new GameFolder("recorder");
    const fs::path res = folder_->resources({{fixture, {}}});
    // The same scene with a player who may not move.
    nlohmann::json scene = nlohmann::json::parse(std::ifstream(fixture / "scenes/lorong.json"));
    // Sets the one field on the player's "playermove" component and leaves the rest of the scene
    // alone, so a walk that works in "lorong" and fails in "beku" fails because of that field. The
    // loops take references; with copies the change would be lost.
    for (auto& o : scene["objects"])
      if (o["name"] == "Player")
        for (auto& c : o["components"])
          if (c["type"] == "playermove") c["fields"]["gabisagerak"] = true;
    std::ofstream(res / "scenes/beku.json") << scene.dump(1);
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }

  // Records a route written after "scene NAME" (lorong unless given).
  static Recording play(const std::string& steps, const std::string& scene = "lorong") {
    Problems problems("t.route");
    const std::string text = "scene " + scene + "\n\n" + steps;
    const auto route = readRoute(text, "t.route", problems);
    EXPECT_TRUE(route) << (problems.empty() ? "" : problems.lines().front());
    // The EXPECT above has already marked the test as failed. Returning here keeps the empty route
    // from being dereferenced.
    if (!route) return {};
    lamplight::route::RecordOptions options;
    options.resources = (*folder_ / "resources").string();
    options.settings = (*folder_ / "settings.json").string();
    // Every recording starts without a settings file, so none depends on what an earlier one may
    // have left.
    fs::remove(options.settings);
    // Keeps the game's log off the console while it records; it is switched on again right after.
    engine::log::setConsole(false);
    Recording r = record(*route, options);
    engine::log::setConsole(true);
    return r;
  }

  // The frame each script line runs in, as the input script's runner takes its time.
  static std::vector<long long> framesOf(const std::vector<std::string>& lines, int fps = 60) {
    // Each line is parsed by itself and stands for its first command. A line without a command
    // adds no frame, so the result matches the lines index by index only when each of them holds a
    // command, as the walk test relies on.
    std::vector<long long> frames;
    for (const std::string& line : lines) {
      std::vector<std::string> errors;
      const auto script = engine::platform::InputScript::parse(line, "t", errors);
      EXPECT_TRUE(errors.empty()) << line;
      if (script.commands().empty()) continue;
      const double at = script.commands().front().at;
      // Frame n begins at (n - 1) / fps, and a command runs in the first frame that begins at or
      // after its time. At 60 frames a second, 0.05 gives frame 4, which begins at 3/60, while
      // 0.01 gives frame 2. The small allowance keeps a rounding error from pushing a time that
      // falls on a frame's start into the next one.
      long long frame = 1;
      while (static_cast<double>(frame - 1) / fps + 5e-7 < at) ++frame;
      frames.push_back(frame);
    }
    return frames;
  }

  static inline GameFolder* folder_ = nullptr;
};

TEST_F(Recorder, InputStepsTakeTheirFramesAndLinesRunInTheFrameTheyWereWrittenFor) {
  // The route starts in frame 2, once the first scene is there. A tap is released in the next
  // frame and the step after it starts one later; a wait gives no input and holds the next step
  // back by its length; the quit comes in the frame after the last release.
  const Recording r = play("key space tap\nclick\nwait 1\nhold f 0.5\nmouse move 3 -4.5\n");
  ASSERT_EQ(r.failure, "");
  // A written time lies after the start of the frame before and no later than the start of its
  // own: 1.08 is between 64/60 = 1.067 and 65/60 = 1.083, so it runs in frame 66.
  EXPECT_EQ(r.lines, (std::vector<std::string>{
                         "at 0.01     key space tap",
                         "at 0.05     mouse left click",
                         "at 1.08     key f down",
                         "at 1.58     key f up",
                         "at 1.6      mouse move 3 -4.5",
                         "at 1.61     quit",
                     }));
  // The tap goes down in frame 2 and up in 3, the click in 4 and 5. The wait of 60 frames holds
  // the key back from frame 6 to 66, and 30 frames later, in 96, it is let go. The movement takes
  // 97 and the quit 98.
  EXPECT_EQ(framesOf(r.lines), (std::vector<long long>{2, 4, 66, 96, 97, 98}));
  EXPECT_EQ(r.frames, 98);
  EXPECT_EQ(r.endScene, "lorong");
}

TEST_F(Recorder, AtAnyFrameRateEachLineRunsInItsOwnFrame) {
  // The rates are chosen for their awkward frames: at 7 a frame's start is seldom a short decimal,
  // and at 144 a frame lasts less than 0.007 s, so times in hundredths could not tell neighbours
  // apart.
  for (int fps : {7, 60, 144}) {
    const Recording r = play(
        "fps " + std::to_string(fps) + "\nwait 0.5\nkey space tap\nwait 0.3\nclick\n", "lorong\n");
    ASSERT_EQ(r.failure, "") << fps;
    // A wait is rounded up to whole frames: at 7 frames a second 0.5 s is 3.5 frames and takes 4,
    // so the tap runs in frame 6. Taking off 1e-6 keeps a product that floating point puts just
    // above a whole number from costing one frame more.
    const long long tap = 2 + static_cast<long long>(std::ceil(0.5 * fps - 1e-6));
    // The tap takes two frames, down and up, before the wait begins. At 7 frames a second that
    // gives 6 + 2 + 3 = 11, and the quit follows the click's own two frames in 13.
    const long long click = tap + 2 + static_cast<long long>(std::ceil(0.3 * fps - 1e-6));
    EXPECT_EQ(framesOf(r.lines, fps), (std::vector<long long>{tap, click, click + 2})) << fps;
  }
}

TEST_F(Recorder, AWalkTurnsWithTheMouseOneMovementAFrameAndHoldsW) {
  const Recording r = play("walk to Tujuan\n");
  ASSERT_EQ(r.failure, "");
  const auto frames = framesOf(r.lines);
  // Frames count from 1, so the first movement passes the comparison whatever frame it is in.
  long long lastMove = 0;
  int moves = 0, downs = 0, ups = 0;
  for (std::size_t i = 0; i < r.lines.size(); ++i) {
    const std::string& line = r.lines[i];
    if (line.find("mouse move") != std::string::npos) {
      EXPECT_GT(frames[i], lastMove) << "two movements in one frame: " << line;
      lastMove = frames[i];
      ++moves;
    }
    // The comparison adds 1 or 0, so these count the lines that press and release the key.
    downs += line.find("key w down") != std::string::npos;
    ups += line.find("key w up") != std::string::npos;
  }
  EXPECT_GT(moves, 10) << "the way round the wall takes turning";
  EXPECT_GE(downs, 1);
  EXPECT_EQ(downs, ups) << "W is let go at the end";
  EXPECT_NE(r.lines.back().find("quit"), std::string::npos);
}

TEST_F(Recorder, AGamepadRouteWalksAndLooksWithTheSticksAndClicksWithTheRightTrigger) {
  const Recording r =
      play("controls gamepad\nclick Patung\nrun to Tujuan\nhold y 0.2\nlook at Lantai\n");
  ASSERT_EQ(r.failure, "");
  int turns = 0;
  // Holds the latest position of the right stick. After the loop it is the last one written, which
  // must be the centre.
  std::string look = "0 0";
  for (const std::string& line : r.lines) {
    // "at TIME   COMMAND"
    const std::size_t time = line.find_first_not_of(' ', 2);
    // Cuts off "at", the time and the padding, whatever their width: in "at 0.01     key" the time
    // starts at index 3, the space after it is at 7 and the command at 12.
    const std::string what = line.substr(line.find_first_not_of(' ', line.find(' ', time)));
    EXPECT_TRUE(what.starts_with("stick ") || what.starts_with("pad ") || what == "quit")
        << "not the gamepad's: " << line;
    if (what.starts_with("stick right ")) {
      // "stick right " is 12 characters long, so what remains is the two axes. Only tilted
      // positions count as turns, not the returns to the centre.
      look = what.substr(12);
      turns += look != "0 0";
    }
  }
  EXPECT_GT(turns, 3) << "the way round the wall takes turning";
  EXPECT_EQ(look, "0 0") << "the right stick is let go once the view is on its point";
  // Compares the ends of the lines, so the times do not matter.
  auto has = [&](const std::string& text) {
    return std::any_of(r.lines.begin(), r.lines.end(),
                       [&](const std::string& l) { return l.ends_with(text); });
  };
  // The left stick is written without a side. A line "stick right 0 1" does not end in "stick 0
  // 1", so turning the view cannot pass for walking.
  EXPECT_TRUE(has("stick 0 1") && has("stick 0 0")) << "walking tilts the left stick";
  EXPECT_TRUE(has("pad leftshoulder down") && has("pad leftshoulder up")) << "the dash";
  EXPECT_TRUE(has("pad righttrigger tap"));
  EXPECT_TRUE(has("pad y down") && has("pad y up"));
}

TEST_F(Recorder, AnExpectedLineThatWasNotLoggedFailsTheRoute) {
  // "Hilang" is inactive from the start, so the wait holds nothing up and the second step fails
  // while still in frame 2.
  const Recording r = play("wait until Hilang inactive\nexpect log \"bisa lanjut: False\"\n");
  // The fixture scene has no checkpoint; the line never comes, and the expectation says so.
  EXPECT_EQ(r.failure.rfind("t.route:4:1: expect log \"bisa lanjut: False\": the log has no line "
                            "\"bisa lanjut: False\" since the start (at 0.02 s, frame 2",
                            0),
            0u)
      << r.failure;
  // A failed recording hands out no expected lines, so none can be taken for those of a finished
  // run.
  EXPECT_TRUE(r.expected.empty());
}

TEST_F(Recorder, AFailedStepNamesItselfWhatWentWrongAndWhereThePlayerWas) {
  struct Case {
    std::string steps;
    std::string scene;
    std::string failure;  // the start of the message
  };
  // The place in each message comes from the step that failed, and the time is that of the frame
  // it failed in: frame 33 begins at 32/60, shown as 0.53 s. When the first scene cannot be loaded
  // no step has begun, so that message has no line.
  const std::vector<Case> cases = {
      {"walk to Kurungan/Terkunci", "lorong",
       "t.route:3:1: walk to Kurungan/Terkunci: no way over the navigation mesh leads to "
       "\"Kurungan/Terkunci\" at (6, 0, -6) (at 0.02 s, frame 2; the scene is \"lorong\", the "
       "player at (0, 1.08, 0) facing 0 degrees)"},
      {"walk to Patng", "lorong",
       "t.route:3:1: walk to Patng: no scene object \"Patng\" in the scene \"lorong\" (did you "
       "mean \"Patung\"?)"},
      {"look at Hilang", "lorong", "t.route:3:1: look at Hilang: \"Hilang\" is inactive"},
      {"walk to Tujuan limit 1", "lorong",
       "t.route:3:1: walk to Tujuan limit 1: did not come within 1 m of \"Tujuan\""},
      {"walk to Tujuan", "beku",
       "t.route:3:1: walk to Tujuan: stuck: for 3 s the player came no nearer to \"Tujuan\" ("},
      {"look at Jauh", "lorong",
       "t.route:3:1: look at Jauh: the crosshair is on \"Jauh\" 8.49 m away, but the interaction "
       "ray finds nothing there: it is out of reach or something stands between"},
      {"wait until log \"never\" limit 0.5", "lorong",
       "t.route:3:1: wait until log \"never\" limit 0.5: the log line \"never\" did not come in "
       "0.5 s (at 0.53 s, frame 33"},
      {"wait until scene lorng", "lorong",
       "t.route:3:1: wait until scene lorng: the resource folder has no scene \"lorng\" (did you "
       "mean \"lorong\"?)"},
      {"wait until Patung inactive limit 0.2", "lorong",
       "t.route:3:1: wait until Patung inactive limit 0.2: \"Patung\" did not become inactive in "
       "0.2 s"},
      {"click HUD/Tombol", "lorong",
       "t.route:3:1: click HUD/Tombol: \"HUD/Tutup\" lies over \"HUD/Tombol\" at (360, 840)"},
      {"tap Patung", "lorong",
       "t.route:3:1: tap Patung: \"Patung\" is no user-interface element (it has no Rectangle)"},
      {"wait 1", "nowhere", "t.route: the first scene \"nowhere\" cannot be loaded"},
  };
  for (const Case& c : cases) {
    const Recording r = play(c.steps + "\n", c.scene);
    // Only the start is compared, because the rest may hold times and positions that shift with
    // the simulation.
    EXPECT_EQ(r.failure.substr(0, c.failure.size()), c.failure) << c.steps;
  }
  // The reason stands at the end of the message, behind a distance that the comparison of
  // beginnings leaves out, so it is looked for separately.
  EXPECT_NE(play("walk to Tujuan\n", "beku")
                .failure.find(" m of the way left; the player may not move now)"),
            std::string::npos);
}

}  // namespace
