/*
 * Runs whole scripted sessions through the headless driver and checks what the scene, the devices,
 * the log and the dump file show afterwards. Each test builds a World, hands a script and limits
 * to run(), and then reads the recorded entries. The driver exists just during run(), but the
 * engine and its scene outlive it, so their state can still be inspected. Expected values depend
 * on frame n starting at (n - 1) / fps seconds.
 */
#include "engine/platform/headless_driver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "code_scenes.h"
#include "engine/core/log.h"
#include "engine/data/json_value.h"
#include "engine/input/action_system.h"
#include "engine/platform/state_dump.h"

namespace engine::platform {
namespace {

using testing::CodeScenes;
using testing::Probe;
using testing::Spawner;

// A scene "room": Lamp (a probe), Shelf (inactive) with its child Box, and Desk (a probe).
struct World {
  // Member order matters: the engine comes after the log capture and the scene source, so it is
  // destroyed before them and its pointer to scenes stays valid to the end.
  log::Capture log;
  CodeScenes scenes;
  Engine engine;
  input::Devices& devices = input::attach(engine, {800, 600});
  // Null until the "room" builder runs, which happens inside run(); a test that loads another
  // scene must not use it.
  Probe* lamp = nullptr;

  World() {
    log::setConsole(false);
    // The builder keeps this World's address and writes lamp through it, so a World must stay
    // where it was constructed.
    scenes.scenes["room"] = [this](Scene& s, std::string&) {
      SceneObject& lampObject = s.createObject("Lamp");
      lampObject.transform().localPosition({1, 2, 3});
      lamp = lampObject.addComponent<Probe>();
      SceneObject& shelf = s.createObject("Shelf");
      shelf.setActive(false);
      shelf.tag("Furniture");
      shelf.transform().localPosition({0, 1, 0});
      SceneObject& box = s.createObject("Box", &shelf.transform());
      box.transform().localPosition({0, 0.5f, 0});
      box.layer(5);
      s.createObject("Desk").addComponent<Probe>()->label = "desk";
      return true;
    };
    scenes.scenes["needs template"] = [](Scene& s, std::string&) {
      // The name is set after addComponent, yet the test below expects "Missing" in the error, so
      // onCreate has to come later than the add.
      s.createObject("Spawner").addComponent<Spawner>()->templateName = "Missing";
      return true;
    };
    engine.setSceneSource(&scenes);
  }

  int run(const std::string& script, RunLimits limits, const std::string& scene = "room",
          ScriptRunner::Screenshot screenshot = {}) {
    // The script must parse without errors, or the test fails here and not at a puzzling later
    // check. The frame count is copied out before the driver goes away.
    HeadlessDriver driver(engine, limits);
    std::vector<std::string> errors;
    driver.play(InputScript::parse(script, "t.script", errors));
    EXPECT_EQ(errors, std::vector<std::string>{});
    // Set just when a test gives one; otherwise the runner keeps its own behaviour, which the
    // screenshot test relies on.
    if (screenshot) driver.runner()->screenshot(std::move(screenshot));
    int status = driver.run(scene);
    frames = driver.framesRun();
    return status;
  }

  // Compares level and full text exactly, so a change of wording in an engine message has to be
  // made in these tests too.
  bool logged(log::Level level, const std::string& message) const {
    for (const log::Entry& e : log.entries())
      if (e.level == level && e.message == message) return true;
    return false;
  }

  long long frames = 0;
};

// A frame count or a time of 0 means that limit does not apply.
RunLimits limits(double fps, long long frames, double seconds = 0) {
  RunLimits l;
  l.fps = fps;
  l.frames = frames;
  l.seconds = seconds;
  return l;
}

TEST(HeadlessDriver, ACommandRunsInTheFirstFrameThatStartsAtOrAfterItsTime) {
  World w;
  // At 60 fps frame 2 starts at 0.016667 s, which takes a and a2. Frame 3 starts at 0.0333333 s: e
  // is less than 0.1 microseconds later and still counts, while f is almost 7 microseconds later
  // and waits for frame 4. 0.1 s is 6 frames in, so frame 7; 0.5 s is frame 31, and 0.5083 s falls
  // to frame 32.
  ASSERT_EQ(w.run("at 0.5 message Lamp hear c\n"
                  "at 0.01 message Lamp hear a\n"
                  "at 0.016666666666666666 message Lamp hear a2\n"
                  "at 0.1 message Lamp hear b\n"
                  "at 0.5083 message Lamp hear d\n"
                  "at 0.0333334 message Lamp hear e\n"
                  "at 0.03334 message Lamp hear f\n",
                  limits(60, 40)),
            exitOk);
  // Frame n starts at (n - 1) / 60 s; half a microsecond short of a start counts as that start.
  EXPECT_EQ(w.lamp->heard,
            (std::vector<std::string>{"2:a", "2:a2", "3:e", "4:f", "7:b", "31:c", "32:d"}));
}

TEST(HeadlessDriver, TheFirstFrameRunsItsCommandsBeforeTheFirstSceneExists) {
  World w;
  // The room is loaded during frame 1, after that frame's commands, so the message finds no Lamp.
  // It is logged as an error and dropped, not held back until the object exists.
  ASSERT_EQ(w.run("at 0 message Lamp hear early\n", limits(60, 2)), exitOk);
  EXPECT_TRUE(w.lamp->heard.empty());
  EXPECT_TRUE(
      w.logged(log::Level::Error, "t.script:1: message hear: no active scene object \"Lamp\""));
}

TEST(HeadlessDriver, CommandsOfOneFrameRunInFileOrder) {
  World w;
  // At 10 fps both are due in frame 3 (start 0.2 s). In file order the release comes first and
  // does nothing; in time order the press would be undone in the same frame.
  ASSERT_EQ(w.run("at 0.15 key a up\n"
                  "at 0.12 key a down\n",
                  limits(10, 4)),
            exitOk);
  // The parsed command list is sorted by time and has the press first, yet the release must run
  // first. Running by time would record both "3 a down" and "3 a up".
  EXPECT_EQ(w.lamp->seen, (std::vector<std::string>{"3 a down"}));
}

TEST(HeadlessDriver, TapsAndClicksReleaseInTheNextFrame) {
  World w;
  // At 10 fps 0.1 s is frame 2, so the three automatic releases land in frame 3. The separate down
  // and up at 0.3 s both belong to frame 4 and are not spread out. Within a frame the entries
  // follow the order in which the probe looks at the devices: keys, mouse, pad.
  ASSERT_EQ(w.run("at 0.1 key b tap\n"
                  "at 0.1 mouse left click\n"
                  "at 0.1 pad a tap\n"
                  "at 0.3 key b down\n"
                  "at 0.3 key b up\n",
                  limits(10, 6)),
            exitOk);
  EXPECT_EQ(w.lamp->seen,
            (std::vector<std::string>{"2 b down", "2 left down", "2 pad a down", "3 b up",
                                      "3 left up", "3 pad a up", "4 b down", "4 b up"}));
}

TEST(HeadlessDriver, DeviceCommandsReachTheDevicesBeforeTheFrameRuns) {
  World w;
  // There is no frame or time limit here, so quit alone ends the run. The frame it is in still
  // completes, and no later frame clears its changes, so the delta and wentDown can be read
  // afterwards.
  ASSERT_EQ(w.run("at 0.1 mouse at 100 100\n"
                  "at 0.1 mouse move 5 -10\n"
                  "at 0.1 touch 3 down 40 50\n"
                  "at 0.1 stick 0.5 -1\n"
                  "at 0.1 pad start down\n"
                  "at 0.1 quit\n",
                  limits(10, 0)),
            exitOk);
  EXPECT_EQ(w.frames, 2);
  const input::Devices& d = w.devices;
  // The move adds to the position set just before it: 100 + 5 and 100 - 10.
  EXPECT_EQ(d.mouse().position(), glm::vec2(105, 90));
  EXPECT_EQ(d.mouse().delta(), glm::vec2(5, -10));
  ASSERT_EQ(d.touches().size(), 1u);
  EXPECT_EQ(d.touches()[0].phase, input::TouchPhase::Began);
  EXPECT_EQ(d.touches()[0].position, glm::vec2(40, 50));
  EXPECT_EQ(d.gamepad().leftStick(), glm::vec2(0.5f, -1));
  EXPECT_TRUE(d.gamepad().button(input::PadButton::Start).wentDown);
  // No mouse button was pressed, so this press comes from the touch.
  EXPECT_TRUE(d.primaryPointer().wentDown);
}

// One run and the count and reason it must end with; 0 for frames or seconds leaves that limit
// out.
struct LimitCase {
  double fps;
  long long frames;
  double seconds;
  const char* script;
  long long expectedFrames;
  const char* reason;
};

TEST(HeadlessDriver, StopsAtTheFirstLimitOrAtQuit) {
  // A time limit stops the first frame that would start at or after it: at 60 fps frame 121 would
  // start at 2 s, so 120 run. Where both limits are set, the earlier one gives the reason. A quit
  // at 0.5 s takes effect in frame 31, which still counts, and a further command in that frame
  // does not change the count.
  const std::vector<LimitCase> cases = {
      {60, 10, 0, "", 10, "the frame limit"},
      {60, 0, 2, "", 120, "the time limit"},
      {10, 0, 0.25, "", 3, "the time limit"},  // frames start at 0, 0.1 and 0.2
      {60, 100, 1, "", 60, "the time limit"},
      {60, 30, 1, "", 30, "the frame limit"},
      {60, 0, 0, "at 0.5 quit\n", 31, "the game quit"},
      {60, 1000, 0, "at 0.5 quit\nat 0.5 message Lamp hear last\n", 31, "the game quit"},
  };
  for (const LimitCase& c : cases) {
    World w;
    EXPECT_EQ(w.run(c.script, limits(c.fps, c.frames, c.seconds)), exitOk);
    EXPECT_EQ(w.frames, c.expectedFrames)
        << c.fps << " fps, " << c.frames << " frames, " << c.seconds << " s";
    EXPECT_EQ(w.engine.time().frame, c.expectedFrames);
    char line[128];
    // The time logged is the frames run divided by the rate, not the limit: the third case stops
    // for 0.25 s but reports 3 / 10 = 0.3 s.
    std::snprintf(line, sizeof line, "headless run ended after %lld frames (%g s): %s",
                  c.expectedFrames, static_cast<double>(c.expectedFrames) / c.fps, c.reason);
    EXPECT_TRUE(w.logged(log::Level::Info, line)) << line;
  }
}

TEST(HeadlessDriver, CommandsAfterTheEndAreReported) {
  World w;
  ASSERT_EQ(w.run("at 0 key a down\nat 5 quit\nat 9 key a up\n", limits(60, 0, 1)), exitOk);
  EXPECT_TRUE(w.logged(
      log::Level::Warning,
      "2 command(s) of the input script did not run: the run ended before t.script:2 (at 5 s)"));
}

TEST(HeadlessDriver, AFirstSceneThatDoesNotLoadEndsTheRunWithStatus3) {
  World w;
  // The error text after the colon comes from CodeScenes. The load is tried in frame 1, so the run
  // ends there although 100 frames were allowed.
  EXPECT_EQ(w.run("", limits(60, 100), "nowhere"), exitCannotLoad);
  EXPECT_EQ(w.frames, 1);
  EXPECT_TRUE(
      w.logged(log::Level::Error, "cannot load scene \"nowhere\": no scene \"nowhere\" here"));
}

TEST(HeadlessDriver, ATemplateTheFirstSceneNeedsEndsTheRunWithStatus3) {
  World w;
  // The builder itself succeeds here. The failure comes from the spawner's onCreate, which asks
  // for a template the source refuses, and it must still count as a failed first scene.
  EXPECT_EQ(w.run("", limits(60, 100), "needs template"), exitCannotLoad);
  EXPECT_EQ(w.frames, 1);
  EXPECT_TRUE(w.logged(log::Level::Error,
                       "cannot instantiate template \"Missing\": no template \"Missing\" here"));
}

TEST(HeadlessDriver, MessagesReachEveryComponentThatHasTheOperation) {
  World w;
  // The doubled backslash puts a backslash and an n into the script, which the parser turns into a
  // newline. A message without text passes an empty string, hence "3:" for Desk. Text for poke,
  // which takes no argument, is dropped. An unknown operation is a warning, but an object that is
  // absent or inactive is an error.
  ASSERT_EQ(w.run("at 0.1 message Lamp hear line one\\nline two\n"
                  "at 0.1 message Lamp poke ignored text\n"
                  "at 0.2 message Desk hear\n"
                  "at 0.2 message Lamp vanish\n"
                  "at 0.2 message Box hear x\n"
                  "at 0.2 message Shelf/Box hear x\n",
                  limits(10, 4)),
            exitOk);
  EXPECT_EQ(w.lamp->heard, std::vector<std::string>{"2:line one\nline two"});
  EXPECT_EQ(w.lamp->pokes, 1);
  auto* desk = w.engine.findObject("Desk")->getComponent<Probe>();
  EXPECT_EQ(desk->heard, std::vector<std::string>{"3:"});
  EXPECT_TRUE(w.logged(log::Level::Warning,
                       "t.script:4: message vanish: no component of \"Lamp\" has that operation"));
  EXPECT_TRUE(
      w.logged(log::Level::Error, "t.script:5: message hear: no active scene object \"Box\""));
  EXPECT_TRUE(
      w.logged(log::Level::Error, "t.script:6: message hear: no active scene object \"Shelf/Box\""))
      << "inactive objects get no messages";
}

TEST(HeadlessDriver, ScreenshotsFailClearlyUntilDrawingTakesThem) {
  World w;
  // With no screenshot function set, the command logs an error and the run still ends with exitOk.
  ASSERT_EQ(w.run("at 0 screenshot shot.png\n", limits(60, 2)), exitOk);
  EXPECT_TRUE(w.logged(
      log::Level::Error,
      "t.script:1: screenshot \"shot.png\" not taken: this build does not draw yet, so there is "
      "no picture to take"));

  World drawn;
  std::vector<std::string> taken;
  // The return value decides, not the error text: the callback fills in "disk full" both times but
  // reports failure just for b.png. At 60 fps 0.02 s falls in frame 3, so three frames are needed.
  ASSERT_EQ(drawn.run("at 0 screenshot a.png\nat 0.02 screenshot b.png\n", limits(60, 3), "room",
                      [&](const std::string& path, std::string& error) {
                        taken.push_back(path);
                        error = "disk full";
                        return path == "a.png";
                      }),
            exitOk);
  EXPECT_EQ(taken, (std::vector<std::string>{"a.png", "b.png"}));
  EXPECT_TRUE(drawn.logged(log::Level::Error, "t.script:2: screenshot: disk full"));
}

// ---- the dump
// ------------------------------------------------------------------------------------

std::filesystem::path freshFolder(const std::string& name) {
  // The process ID keeps test programs running side by side apart. Leftovers are removed and the
  // folder is not created again, so a dump has to make it.
  auto dir = std::filesystem::temp_directory_path() /
             ("lamplight-platform-" + name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  return dir;
}

TEST(StateDump, WritesEveryObjectAndComponentOfTheLoadedScenes) {
  World w;
  const auto dir = freshFolder("dump");
  // Neither the folder nor "deep" exists yet. The message at 0.05 s and the dump at 0.1 s both run
  // in frame 2, in file order, so the dump already holds "2:hi".
  const std::string file = (dir / "deep" / "state.json").string();
  ASSERT_EQ(w.run("at 0.05 message Lamp hear hi\nat 0.1 dump " + file + "\n", limits(10, 3)),
            exitOk);

  std::ifstream in(file);
  ASSERT_TRUE(in) << "the dump's folder is made";
  const data::Json dump = data::Json::parse(in);
  EXPECT_EQ(dump["frame"], 2);
  EXPECT_EQ(dump["time"], 0.1);
  // The second scene is the one for kept objects, listed even when it is empty.
  ASSERT_EQ(dump["scenes"].size(), 2u);
  EXPECT_EQ(dump["scenes"][0]["name"], "room");
  EXPECT_EQ(dump["scenes"][0]["kept"], false);
  EXPECT_EQ(dump["scenes"][1]["kept"], true);
  EXPECT_EQ(dump["scenes"][1]["objects"], data::Json::array());

  const data::Json& objects = dump["scenes"][0]["objects"];
  // A parent comes before its children, and a child's path is built from the names above it.
  std::vector<std::string> paths;
  for (const auto& o : objects) paths.push_back(o["path"]);
  EXPECT_EQ(paths, (std::vector<std::string>{"Lamp", "Shelf", "Shelf/Box", "Desk"}));

  const data::Json& box = objects[2];
  EXPECT_EQ(box["activeSelf"], true);
  EXPECT_EQ(box["activeInHierarchy"], false) << "its parent is inactive";
  EXPECT_EQ(box["layer"], 5);
  // Shelf is at height 1 and Box 0.5 above it, so the world height is 1.5; the local position
  // would give 0.5.
  EXPECT_EQ(box["position"], data::Json::parse("[0.0, 1.5, 0.0]")) << "world position";
  EXPECT_EQ(objects[1]["activeSelf"], false);
  EXPECT_EQ(objects[1]["tag"], "Furniture");

  const data::Json& lamp = objects[0];
  ASSERT_EQ(lamp["components"].size(), 2u);
  EXPECT_EQ(lamp["components"][0]["type"], "Transform");
  const data::Json& probe = lamp["components"][1];
  EXPECT_EQ(probe["type"], "PlatformProbe");
  EXPECT_EQ(probe["enabled"], true);
  // An exact match: a field registered for Probe later must be added here as well.
  EXPECT_EQ(probe["fields"],
            data::Json::parse(R"({"label": "probe", "heard": ["2:hi"], "pokes": 0, "speed": 1.5})"))
      << probe["fields"].dump();
  EXPECT_EQ(probe["properties"]["enabled"], true);
  std::filesystem::remove_all(dir);
}

TEST(StateDump, AFileThatCannotBeWrittenIsLoggedAndTheRunGoesOn) {
  World w;
  // On Linux /proc refuses new folders, even for root, so the dump fails whoever runs the test.
  // The end of the expected message is the system's own error text. The later message, in frame 3,
  // shows that the run went on.
  ASSERT_EQ(w.run("at 0.1 dump /proc/no/such/place.json\nat 0.2 message Lamp hear after\n",
                  limits(10, 4)),
            exitOk);
  EXPECT_TRUE(
      w.logged(log::Level::Error,
               "t.script:1: dump: cannot make the folder \"/proc/no/such\": No such file or "
               "directory"))
      << ::testing::PrintToString(w.log.messages());
  EXPECT_EQ(w.lamp->heard, std::vector<std::string>{"3:after"});
}

}  // namespace
}  // namespace engine::platform
