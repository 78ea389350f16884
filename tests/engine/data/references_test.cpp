// References are resolved once every object of the file exists: they may name objects and
// components that come later in the file, deeper in it, or in a template of their own.
#include "data_fixture.h"

namespace datatest {
namespace {

TEST(SceneReferences, ForwardReferencesResolveAfterEveryObjectExists) {
  Builds builds;
  auto built = builds.build(engine::Resources(fixtures("valid")), "forward");
  ASSERT_TRUE(built.problems.empty()) << lines(built.problems);
  engine::Scene& scene = *built.scene;
  auto* sample = Builds::component<Sample>(scene, "First");
  engine::SceneObject* later = scene.find("Later");
  engine::SceneObject* deep = scene.find("Later/Deep");
  engine::SceneObject* leaf = scene.find("Later/Deep/Leaf");
  ASSERT_TRUE(sample && later && deep && leaf);
  auto* lateTarget = later->getComponent<Target>();
  auto* leafTarget = leaf->getComponent<Target>();

  EXPECT_EQ(sample->other.get(), leaf);
  EXPECT_EQ(sample->anchor.get(), &deep->transform());
  EXPECT_EQ(sample->target.get(),
            leafTarget);  // a path where a component is wanted: its first one of the type
  EXPECT_EQ(sample->anyComponent.get(), lateTarget);  // by id
  EXPECT_EQ(sample->anything.as<Target>(), lateTarget);
  ASSERT_EQ(sample->targets.size(), 2u);
  EXPECT_EQ(sample->targets[0].get(), lateTarget);
  EXPECT_EQ(sample->targets[1].get(), leafTarget);
  // An untyped call argument may be a reference too.
  EXPECT_EQ(sample->call.target.get(), later);
  EXPECT_EQ(sample->call.argument.as<engine::SceneObject>(), scene.find("First"));
  ASSERT_TRUE(sample->call.invoke());
  EXPECT_EQ(lateTarget->aimedAt.get(), scene.find("First"));
}

TEST(SceneReferences, TemplatesReferTheirOwnObjectsFromTheirRoot) {
  Builds builds;
  auto built = builds.build(engine::Resources(fixtures("valid")), "Lantern",
                            engine::data::FileKind::Template);
  ASSERT_TRUE(built.problems.empty()) << lines(built.problems);
  ASSERT_NE(built.root, nullptr);
  EXPECT_EQ(built.root->name(), "Lantern");
  auto* sample = built.root->getComponent<Sample>();
  engine::SceneObject* flame = built.scene->find("Lantern/Flame");
  ASSERT_TRUE(sample && flame);
  EXPECT_EQ(sample->other.get(), flame);
  EXPECT_EQ(sample->target.get(), flame->getComponent<Target>());
}

}  // namespace
}  // namespace datatest
