// The navigation mesh cache in the resource folder: written by a build, loaded by the next
// engine, and ignored with a warning when it is stale or damaged.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/scene_object.h"
#include "nav_fixture.h"

namespace fs = std::filesystem;
using engine::nav::MeshSource;
using engine::nav::NavAgent;
using navtest::World;

namespace {

// Runs engines one after another on a private temporary resource folder, so the cache file one
// engine writes is what the next one finds. Tests load the scene "room" to get a sound file, then
// alter its bytes, the scene or the settings and load again in a new engine. They tell a cache hit
// from a rebuild by nav.source(), the log and the bytes on disk. Changes have to go in before
// load(), which is when the cache is read or written.
class NavCache : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() /
           ("lamplight-nav-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids are reused, so a folder left behind by a killed run is cleared first; its cache
    // could otherwise be loaded where a test expects a build.
    fs::remove_all(root);
    fs::create_directories(root);
    file = root / engine::nav::NavService::cacheFile("room");
  }
  void TearDown() override { fs::remove_all(root); }

  engine::EngineOptions options() const {
    engine::EngineOptions o;
    o.resources = root.string();
    return o;
  }
  std::string bytes() const {
    // A missing file gives an empty string and not an error, so check existence or size before
    // relying on a comparison.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  void write(const std::string& content) const {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << content;
  }
  int warningsWith(const engine::log::Capture& log, const std::string& part) const {
    int n = 0;
    for (auto& e : log.entries())
      if (e.level == engine::log::Level::Warning && e.message.find(part) != std::string::npos) ++n;
    return n;
  }

  fs::path root;
  fs::path file;
};

TEST_F(NavCache, ABuildWritesTheCacheAndTheNextEngineLoadsAndWalksIt) {
  int polygons = 0;
  {
    // This scope ends the first engine before the second starts, so the mesh can reach the second
    // one through the file alone.
    World w(options());
    w.load("room");
    ASSERT_EQ(w.nav.source(), MeshSource::Built);
    polygons = w.nav.polygonCount();
    ASSERT_GT(polygons, 0);
  }
  ASSERT_TRUE(fs::is_regular_file(file));
  const std::string written = bytes();

  World w(options());
  engine::log::Capture log;
  w.load("room");
  EXPECT_EQ(w.nav.source(), MeshSource::Cache);
  EXPECT_EQ(w.nav.polygonCount(), polygons);
  EXPECT_EQ(warningsWith(log, "navigation"), 0);
  EXPECT_EQ(bytes(), written);
  NavAgent& agent = w.agent({-5.0f, 0.0f, -4.0f});
  ASSERT_TRUE(agent.SetDestination({-5.0f, 0.0f, 4.0f}));
  w.frame(60 * 12);
  EXPECT_LT(navtest::flatDistance(agent.transform().position(), {-5.0f, 0.0f, 4.0f}), 0.05f);
}

TEST_F(NavCache, ADamagedCacheIsIgnoredWithAWarningAndReplaced) {
  { World(options()).load("room"); }
  const std::string good = bytes();
  // The cases below write to bytes 24 to 31 and to the middle byte, so the file must be long
  // enough to have them. Half of it must also outlast the header, or "cut short" would report the
  // wrong reason.
  ASSERT_GT(good.size(), 200u);

  struct Case {
    const char* what;
    std::function<std::string(std::string)> damage;
    const char* reason;
  };
  const Case cases[] = {
      {"empty", [](std::string) { return std::string(); }, "it is shorter than its header"},
      {"cut short", [](std::string s) { return s.substr(0, s.size() / 2); }, "it is truncated"},
      {"a flipped byte in the mesh",
       [](std::string s) {
         s[s.size() / 2] ^= 0x5a;
         return s;
       },
       "its checksum does not match"},
      {"another file",
       [](std::string s) {
         s.replace(0, 8, "NOTAMESH");
         return s;
       },
       "it is not a navigation mesh cache"},
      {"bytes after the data", [](std::string s) { return s + "extra"; },
       "it has bytes after its data"},
      {"an impossible size",
       [](std::string s) {
         // Eight 0xff bytes read as an unsigned 64-bit number give 2^64 - 1, the
         // 18446744073709551615 in the expected reason.
         for (int i = 24; i < 32; ++i) s[i] = '\xff';
         return s;
       },
       "its data size 18446744073709551615 is impossible"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write(c.damage(good));
    World w(options());
    engine::log::Capture log;
    w.load("room");
    EXPECT_EQ(w.nav.source(), MeshSource::Built);
    EXPECT_TRUE(w.nav.hasMesh());
    EXPECT_EQ(log.count("navigation cache \"" + file.string() + "\" is damaged (" + c.reason +
                        "); building the mesh again"),
              1);
    // The build put a sound file back.
    EXPECT_EQ(bytes(), good);
  }
}

TEST_F(NavCache, AStaleCacheIsRebuiltWithAWarning) {
  { World(options()).load("room"); }
  const std::string before = bytes();
  struct Case {
    const char* what;
    std::function<void(World&)> change;
  };
  const Case cases[] = {
      {"a wall moved",
       [](World& w) {
         // The scene keeps its name and with it the cache path; moving the wall from z = 0 to z =
         // 1 must be noticed from the geometry.
         w.source.scenes["room"] = [](engine::Scene& s) {
           navtest::room(s);
           s.find("WallRight")->transform().localPosition({9.0f, 1.25f, 1.0f});
         };
       }},
      {"another agent radius",
       [](World& w) {
         engine::nav::BuildSettings s;
         s.agentRadius = 0.3f;
         w.nav.settings(s);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The previous case's rebuild replaced the file, so the original cache is put back to make
    // this case stale for its own reason.
    write(before);
    World w(options());
    c.change(w);
    engine::log::Capture log;
    w.load("room");
    EXPECT_EQ(w.nav.source(), MeshSource::Built);
    EXPECT_EQ(
        log.count(
            "navigation cache \"" + file.string() +
            "\" is stale (the scene's geometry or settings changed); building the mesh again"),
        1);
    EXPECT_NE(bytes(), before);
  }
}

TEST_F(NavCache, ScenesKeepTheirOwnCacheFiles) {
  World w(options());
  w.source.scenes["yard/outside"] = [](engine::Scene& s) {
    navtest::box(s, "Yard", {0.0f, -0.1f, 0.0f}, {10.0f, 0.2f, 10.0f});
  };
  w.load("room");
  w.load("yard/outside");
  EXPECT_TRUE(fs::is_regular_file(file));
  const std::string yard = engine::nav::NavService::cacheFile("yard/outside");
  EXPECT_TRUE(fs::is_regular_file(root / yard));
  EXPECT_EQ(yard.rfind("navmesh/yard_outside-", 0), 0u);
  // Both names flatten to yard_outside, so what follows the dash must differ, or the two scenes
  // would overwrite each other's cache.
  EXPECT_NE(yard, engine::nav::NavService::cacheFile("yard_outside"));
  w.load("room");
  EXPECT_EQ(w.nav.source(), MeshSource::Cache);
}

// Cache paths start with navmesh/, so a plain file of that name keeps the folder from being
// created. The built mesh must still be usable, with one warning about the write.
TEST_F(NavCache, AnUnwritableFolderOnlyCostsTheCache) {
  // A plain file where the cache folder would go.
  std::ofstream(root / "navmesh") << "in the way";
  World w(options());
  engine::log::Capture log;
  w.load("room");
  EXPECT_EQ(w.nav.source(), MeshSource::Built);
  EXPECT_TRUE(w.nav.hasMesh());
  EXPECT_EQ(warningsWith(log, "navigation cache not written: "), 1);
}

}  // namespace
