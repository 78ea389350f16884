// The first night as a player plays it: the committed scripts of tests/fixtures/playthrough
// replayed by the real executable at 60 frames per second with their fixed seed, each checked
// against the expectations beside it (the story's log lines in order, the scene it ends in), the
// state it ends with, and a clean log. Then the navigation meshes of the shipped scenes, which a
// scene load must read from the committed caches rather than build.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "app/services.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/scene_files.h"
#include "engine/nav/nav_service.h"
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

const fs::path scripts = LAMPLIGHT_FIXTURES "/playthrough";

TEST(Playthrough, TheFirstNightFromTheMenuThroughEveryDishAndTheLastMealIntoKamar) {
  GameFolder folder("playthrough-bangun");
  const auto run = replay(folder, scripts / "bangun.script");
  ASSERT_TRUE(playedAsRecorded(run)) << run.outcome.log;
  const auto lines = run.outcome.lines();
  EXPECT_EQ(complaints(lines), std::vector<std::string>{});

  // Every dish was taken once, the noodles first; the hunt ended with the sixth.
  for (const char* dish : {"Mi", "Sambal", "Ikan", "Ayam", "Telur", "Tempe"}) {
    SCOPED_TRACE(dish);
    EXPECT_GT(frameOf(lines, std::string("ambil lauk: ") + dish), 0);
    EXPECT_EQ(frameOf(lines, std::string("ambil lauk: ") + dish, 2), -1);
  }
  EXPECT_EQ(frameOf(lines, "semua lauk berhasil didapatkan!"), frameOf(lines, "ambil lauk: Tempe"));
  // Nobody was caught on the way.
  EXPECT_EQ(frameOf(lines, "kamu ditangkap: Trok"), -1);
  // The meal's cut-scene turns the view to the clock a second in, to troktrok 3.5 s later.
  const long long meal = frameOf(lines, "katsin troktrok mulai..");
  EXPECT_EQ(frameOf(lines, "playr ngeliat jam") - meal, 60);
  EXPECT_EQ(frameOf(lines, "playr ngeliat troktrok") - meal, 60 + 210);
  EXPECT_EQ(run.endScene, "kamar");
}

TEST(Playthrough, ACaptureInBangunOffersTheRetryAndStartsTheSceneOver) {
  GameFolder folder("playthrough-tangkap");
  const auto run = replay(folder, scripts / "bangun-tangkap.script");
  ASSERT_TRUE(playedAsRecorded(run)) << run.outcome.log;
  const auto lines = run.outcome.lines();
  EXPECT_EQ(complaints(lines), std::vector<std::string>{});

  // The retry is offered 7 seconds after the capture; the first "R" came before and did
  // nothing, the one after it reloads the scene 6 seconds later.
  const long long caught = frameOf(lines, "kamu ditangkap: Trok");
  const long long retried = frameOf(lines, "ulang..");
  ASSERT_GT(caught, 0);
  EXPECT_GE(retried - caught, (7 + 6) * 60);
  // The scene played again from the closed eyes: the alarm rang a second time.
  EXPECT_GT(frameOf(lines, "alarm bunyi..", 2), retried);

  const nlohmann::json end = nlohmann::json::parse(readFile(folder / "replay-end.json"));
  EXPECT_EQ(end["scenes"][0]["name"], "bangun");
  EXPECT_TRUE(dumpedActive(end, "PlayerTidur"));
  EXPECT_FALSE(dumpedActive(end, "Player"));
  EXPECT_FALSE(dumpedActive(end, "Trok")) << "troktrok sleeps again until the noodles are taken";
  EXPECT_TRUE(dumpedActive(end, "Surat")) << "the letter lies on the table unread";
  EXPECT_FALSE(dumpedActive(end, "HUD/Ulang"));
}

TEST(Playthrough, TheSameScriptAndSeedGiveTheSameLogByteForByte) {
  GameFolder folder("playthrough-twice");
  // The same folder and file names: the log names the settings file it keeps.
  const auto first = replay(folder, scripts / "bangun.script", "first.log");
  ASSERT_TRUE(playedAsRecorded(first)) << first.outcome.log;
  const auto second = replay(folder, scripts / "bangun.script", "first.log");
  EXPECT_FALSE(first.outcome.log.empty());
  EXPECT_EQ(first.outcome.log, second.outcome.log);
}

// A load of each shipped scene with walkable ground takes its navigation mesh from the committed
// cache: a mesh built anew means the cache in assets/navmesh is missing or stale. The cache is
// copied into a folder of the test's own, so that no build can write into the repository.
class CommittedCache : public ::testing::TestWithParam<std::string> {};

TEST_P(CommittedCache, TheSceneReadsItsNavigationMeshFromIt) {
  const std::string scene = GetParam();
  GameFolder folder("playthrough-navmesh-" + scene);
  const fs::path cache = lamplight::testing::gameAssets / "navmesh" / (scene + ".navmesh");
  ASSERT_TRUE(fs::exists(cache)) << "run the scene once and commit " << cache;
  fs::create_directories(folder / "navmesh");
  fs::copy_file(cache, folder / "navmesh" / (scene + ".navmesh"));
  const fs::path resources = folder.resources(
      {{folder / "navmesh" / (scene + ".navmesh"), "navmesh/" + scene + ".navmesh"}});

  engine::log::Capture log;
  engine::log::setConsole(false);
  engine::data::SceneFiles files;
  engine::Engine engine(
      engine::EngineOptions{resources.string(), (folder / "settings.json").string(), 0});
  engine.setSceneSource(&files);
  lamplight::attachServices(engine, {1280, 720}, /*headless=*/true);
  engine.start(scene);
  engine.step(1.0 / 60);
  ASSERT_NE(engine.activeScene(), nullptr) << engine.lastLoadError();
  auto* nav = engine.service<engine::nav::NavService>();
  ASSERT_NE(nav, nullptr);
  EXPECT_EQ(nav->source(), engine::nav::MeshSource::Cache);
  EXPECT_GT(nav->polygonCount(), 0);
  for (const auto& e : log.entries()) EXPECT_EQ(e.level, engine::log::Level::Info) << e.message;
  engine.shutdown();
}

INSTANTIATE_TEST_SUITE_P(ShippedScenes, CommittedCache,
                         ::testing::Values("bangun", "kamar", "labirin"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           return info.param;
                         });

}  // namespace
