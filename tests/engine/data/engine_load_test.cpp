// Scene files through the engine: loads, failed loads, templates and the validator.
#include "data_fixture.h"
#include "engine/data/validate.h"

namespace datatest {
namespace {

// Runs scene and template loading through a whole engine, then checks the validator on whole
// folders. Game ties an engine to a scene source, and its load() asks for a scene and steps once;
// the tests then look at the active scene, lastLoadError() and created(). That list is shared by
// the whole test program, so Game empties it first, and a test that loads twice empties it again
// in between.
struct Game {
  // Declared before the engine so that it is destroyed after it: the engine is given its address.
  engine::data::SceneFiles files;
  engine::Engine engine{engine::EngineOptions{fixtures("valid"), "", 0}};
  Game() {
    engine::log::setConsole(false);
    engine.setSceneSource(&files);
    created().clear();
  }
  void load(const std::string& name) {
    engine.loadScene(name);
    // The request is followed by one step of a sixtieth of a second, and the checks come after
    // both.
    engine.step(1.0 / 60.0);
  }
};

TEST(SceneLoad, FieldsAreFilledBeforeCreation) {
  Game game;
  game.load("room");
  ASSERT_NE(game.engine.activeScene(), nullptr) << game.engine.lastLoadError();
  EXPECT_EQ(game.engine.activeScene()->name(), "room");
  // onCreate() notes the speed it finds. Seeing 3 and not the default 0 shows that the field was
  // filled before the call.
  EXPECT_EQ(created(), (std::vector<std::string>{"Target on Lamp", "Sample speed 3"}));
  auto* sample = game.engine.find<Sample>();
  ASSERT_NE(sample, nullptr);
  EXPECT_EQ(sample->target.get(), game.engine.find<Target>());
}

TEST(SceneLoad, AFailedLoadLeavesTheRunningSceneAsItWas) {
  TempFolder folder;
  folder.write("scenes/room.json",
               R"({"objects": [{"name": "Lamp", "components": [{"type": "Target"}]}]})");
  // Good objects and components come first, so a partial build would create them.
  folder.write("scenes/broken.json", R"({"objects": [
    {"name": "Guard", "components": [{"type": "Target"}]},
    {"name": "Clock", "components": [{"type": "Sample", "fields": {"target": "Gaurd", "mood": "Happy"}}]}
  ]})");
  // Must outlive `game`, which gets its address below in place of the source set by Game's
  // constructor.
  engine::data::SceneFiles files(folder.resources());
  Game game;
  game.engine.setSceneSource(&files);
  game.load("room");
  engine::Scene* before = game.engine.activeScene();
  ASSERT_NE(before, nullptr) << game.engine.lastLoadError();
  auto* lamp = game.engine.find<Target>();
  ASSERT_NE(lamp, nullptr);
  // The load of "room" has put the lamp's Target in the list; without this the check for an empty
  // list would fail.
  created().clear();

  engine::log::Capture log;
  game.load("broken");
  // Compares pointers, so a rebuilt scene with the same content would not pass.
  EXPECT_EQ(game.engine.activeScene(), before);
  EXPECT_EQ(game.engine.find<Target>(), lamp);
  EXPECT_EQ(game.engine.findObject("Guard"), nullptr);
  EXPECT_TRUE(created().empty());  // no component of the failed build ever ran
  const std::string& error = game.engine.lastLoadError();
  EXPECT_NE(error.find("cannot load scene \"broken\": 2 problems:\n"), std::string::npos) << error;
  EXPECT_NE(
      error.find(
          R"(scenes/broken.json: object "Clock", component "Sample", field "mood": Mood has no value "Happy")"),
      std::string::npos)
      << error;
  EXPECT_NE(error.find(R"(field "target": no object "Gaurd" in this file; did you mean "Guard"?)"),
            std::string::npos)
      << error;
  EXPECT_TRUE(log.contains(error));

  // The running scene goes on; the next good load replaces it.
  game.load("room");
  EXPECT_NE(game.engine.activeScene(), before);
  // A good load also wipes the error left by the failed one.
  EXPECT_EQ(game.engine.lastLoadError(), "");
}

TEST(SceneLoad, TemplatesAreInstantiatedUnderAParent) {
  Game game;
  game.load("room");
  engine::SceneObject* lamp = game.engine.findObject("Lamp");
  ASSERT_NE(lamp, nullptr);
  engine::SceneObject* lantern = game.engine.instantiate("Lantern", &lamp->transform());
  ASSERT_NE(lantern, nullptr);
  EXPECT_EQ(lantern->parent(), lamp);
  EXPECT_EQ(lantern->path(), "Lamp/Lantern");
  auto* sample = lantern->getComponent<Sample>();
  ASSERT_NE(sample, nullptr);
  EXPECT_EQ(sample->title, "lentera");
  // The reference written in the template leads to the Flame of this very copy, under Lamp.
  EXPECT_EQ(sample->other.get(), game.engine.findObject("Lamp/Lantern/Flame"));

  engine::log::Capture log;
  // An unknown name gives null and exactly one log entry, with the nearest template name in it.
  EXPECT_EQ(game.engine.instantiate("Lanterns"), nullptr);
  ASSERT_EQ(log.entries().size(), 1u);
  EXPECT_NE(log.entries()[0].message.find(R"(no template "Lanterns")"), std::string::npos);
  EXPECT_NE(log.entries()[0].message.find(R"(did you mean "Lantern"?)"), std::string::npos);
}

TEST(Validate, ReportsEveryProblemOfEveryFile) {
  Builds builds;
  auto valid = engine::data::validateAll(builds.engine, engine::Resources(fixtures("valid")));
  EXPECT_TRUE(valid.empty()) << lines(valid);

  auto broken = engine::data::validateAll(builds.engine, engine::Resources(fixtures("broken")));
  // Two problems from the scene and one from the template: neither the first problem of a file nor
  // the first bad file ends the run.
  ASSERT_EQ(broken.size(), 3u) << lines(broken);
  EXPECT_NE(
      broken[0].find(R"(scenes/room.json: object "Counter", component "Sample", field "speed")"),
      std::string::npos);
  EXPECT_NE(
      broken[1].find(
          R"(scenes/room.json: object "Counter", component "Sample", field "target": no object "Lmap")"),
      std::string::npos);
  EXPECT_NE(broken[2].find(
                R"(templates/Lantern.json: object "Lantern", component "Sample", field "mood")"),
            std::string::npos);
  // Validation builds throwaway scenes: nothing runs and nothing is left in the engine.
  EXPECT_EQ(builds.engine.activeScene(), nullptr);
}

TEST(Validate, AFolderWithoutScenesIsAProblem) {
  TempFolder empty;
  auto problems = engine::data::validateAll(empty.resources());
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("no scenes/ or templates/ folder here"), std::string::npos);
}

}  // namespace
}  // namespace datatest
