// The game's own maps, loaded as the scenes will load them: the template builds, and every named
// point of it lies on solid floor that the chaser's navigation mesh reaches from the map's start.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/data/scene_files.h"
#include "engine/nav/nav.h"
#include "engine/physics/physics.h"
#include "levelmap_fixture.h"

namespace {

namespace fs = std::filesystem;
using maptest::assets;
using maptest::GameFolder;

std::optional<levelmap::Output> buildMap(const fs::path& file, std::vector<std::string>& problems) {
  std::ifstream in(file);
  std::ostringstream text;
  text << in.rdbuf();
  levelmap::Problems p(file.string());
  std::optional<levelmap::Output> out;
  if (auto map = levelmap::readMap(text.str(), file.string(), p))
    out = levelmap::build(*map, engine::Resources(assets.string()), p);
  problems = p.lines();
  return out;
}

struct GameMap {
  const char* file;
  const char* start;  // the point the player starts from
};

void PrintTo(const GameMap& m, std::ostream* os) { *os << m.file; }

class GameMaps : public ::testing::TestWithParam<GameMap> {};

TEST_P(GameMaps, EveryPointLiesOnSolidFloorThatTheChaserReachesFromTheStart) {
  std::vector<std::string> problems;
  const auto out = buildMap(assets / "maps" / GetParam().file, problems);
  ASSERT_TRUE(out) << testing::PrintToString(problems);
  const std::string templateName = fs::path(out->files.front().first).stem().string();

  GameFolder folder;
  engine::log::setConsole(false);
  engine::Engine engine(engine::EngineOptions{folder.root(), "", 0});
  engine::data::SceneFiles files;
  engine.setSceneSource(&files);
  engine::nav::NavService& nav = engine::nav::attach(engine);
  nav.useCache(false);
  engine.loadScene("uji");
  engine.step(1.0 / 60);
  ASSERT_EQ(engine.lastLoadError(), "");
  engine::SceneObject* root = engine.instantiate(templateName);
  ASSERT_NE(root, nullptr) << "the template " << templateName << " does not build";
  nav.rebuild();
  ASSERT_TRUE(nav.hasMesh());
  engine::physics::Physics& physics = engine::physics::attach(engine);

  const levelmap::Marker* start = nullptr;
  for (const auto& m : out->markers)
    if (m.name == GetParam().start) start = &m;
  ASSERT_NE(start, nullptr) << "no point " << GetParam().start;
  auto& walker = engine.activeScene()->createObject("Pejalan");
  auto* agent = walker.addComponent<engine::nav::NavAgent>();
  ASSERT_TRUE(agent->Warp({start->position[0], 0, start->position[2]}));

  for (const levelmap::Marker& m : out->markers) {
    SCOPED_TRACE(m.name);
    const glm::vec3 floor(m.position[0], 0, m.position[2]);
    // Points on furniture are reached from beside it; the rest from where they stand.
    const float reach = m.kind == "place" ? 1.5f : 0.6f;
    glm::vec3 onMesh;
    ASSERT_TRUE(nav.nearestPoint(floor, reach, 0.5f, onMesh)) << "no walkable floor near it";
    ASSERT_TRUE(agent->SetDestination(onMesh)) << "not reachable from " << start->name;
    EXPECT_LT(glm::length(
                  glm::vec2(agent->destination().x - onMesh.x, agent->destination().z - onMesh.z)),
              0.05f);
    if (m.kind == "place") continue;
    // A ray from above meets the floor (or something standing on it) at the point.
    const auto hit = physics.raycast(floor + glm::vec3(0, 1.5f, 0), {0, -1, 0}, 1.6f);
    ASSERT_TRUE(hit) << "no floor under it";
    EXPECT_LT(hit->point.y, 1.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(Maps, GameMaps,
                         ::testing::Values(GameMap{"rumah.map", "berdiri"},
                                           GameMap{"labirin.map", "mulai"}),
                         [](const auto& info) {
                           return fs::path(info.param.file).stem().string();
                         });

}  // namespace
