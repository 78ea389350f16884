// The fixture scenes and the publisher's template load without a problem, as the game's own
// files must (`lamplight --validate`): the fixture scenes place the game's templates, so they are
// checked in the folder the tests run with.
#include <gtest/gtest.h>

#include "engine/data/scene_files.h"
#include "publisher_world.h"

namespace {

TEST(PublisherFixtures, EverySceneAndTheTemplateLoad) {
  engine::log::setConsole(false);
  engine::Engine engine(engine::EngineOptions{publishertest::Folder::resources(), "", 0});
  engine::anim::attach(engine);  // state machines named in scene files are read through it
  const engine::Resources folder(publishertest::Folder::resources());
  for (const auto& e : std::filesystem::directory_iterator(LAMPLIGHT_FIXTURES "/publisher/scenes")) {
    const std::string name = e.path().stem().string();
    engine::Scene staging(engine, name);
    const auto problems = engine::data::buildFile(folder, engine::data::FileKind::Scene, name, staging);
    EXPECT_TRUE(problems.empty()) << name << ": " << problems.front();
  }
  engine::Scene staging(engine, "template");
  engine::SceneObject* root = nullptr;
  const auto problems =
      engine::data::buildFile(folder, engine::data::FileKind::Template, "AutoAdSettings", staging, &root);
  EXPECT_TRUE(problems.empty()) << problems.front();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->path(), "AutoAdSettings");
}

}  // namespace
