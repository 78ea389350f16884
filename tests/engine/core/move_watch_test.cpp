// Move watchers hear every change of their transform's world pose (its own, an ancestor's, a new
// parent) and nothing else, and a transform that goes away leaves its watchers safe.
#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "tests/engine/core/core_fixture.h"

namespace {

struct Counter : engine::MoveWatcher {
  int moves = 0;
  void moved() override { ++moves; }
};

TEST(MoveWatch, HearsItsOwnAndItsAncestorsMovesButNotOthers) {
  coretest::World w;
  w.start();
  engine::Transform& root = w.scene().createObject("Root").transform();
  engine::Transform& arm = w.scene().createObject("Arm", &root).transform();
  engine::Transform& hand = w.scene().createObject("Hand", &arm).transform();
  engine::Transform& other = w.scene().createObject("Other", &root).transform();
  Counter c;
  hand.watch(c);
  ASSERT_EQ(c.watching(), &hand);

  struct Case {
    const char* what;
    std::function<void()> change;
    bool heard;  // at least once (a setter that sets several parts may tell each)
  };
  const Case cases[] = {
      {"own position", [&] { hand.localPosition({1, 0, 0}); }, true},
      {"own world rotation", [&] { hand.rotation(engine::fromEuler({0, 30, 0})); }, true},
      {"own Euler angles", [&] { hand.localEulerAngles({10, 0, 0}); }, true},
      {"own scale", [&] { hand.localScale({2, 2, 2}); }, true},
      {"parent's position", [&] { arm.localPosition({0, 1, 0}); }, true},
      {"root's world position", [&] { root.position({3, 0, 0}); }, true},
      {"root's rotation", [&] { root.localRotation(engine::fromEuler({0, 90, 0})); }, true},
      {"a sibling subtree", [&] { other.localPosition({5, 5, 5}); }, false},
      {"re-parented to the sibling", [&] { arm.setParent(&other); }, true},
      {"old ancestor chain left", [&] { root.localScale({1, 1, 1}); }, true},  // root is still above
      {"the new parent moves", [&] { other.localPosition({0, 0, 0}); }, true},
  };
  for (const Case& k : cases) {
    const int before = c.moves;
    k.change();
    EXPECT_EQ(c.moves > before, k.heard) << k.what;
  }
  // Taken out of the hierarchy: the old ancestors no longer lead to it.
  arm.setParent(nullptr);
  const int before = c.moves;
  other.localPosition({1, 1, 1});
  root.localPosition({1, 1, 1});
  EXPECT_EQ(c.moves, before);
  c.stopWatching();
  hand.localPosition({9, 9, 9});
  EXPECT_EQ(c.moves, before);
  EXPECT_EQ(c.watching(), nullptr);
}

TEST(MoveWatch, AWatcherOutlivesItsDestroyedTransform) {
  coretest::World w;
  w.start();
  engine::SceneObject& parent = w.scene().createObject("Parent");
  engine::SceneObject& child = w.scene().createObject("Child", &parent.transform());
  Counter c;
  child.transform().watch(c);
  parent.destroy();
  w.frame();
  EXPECT_EQ(c.watching(), nullptr);
  const int heard = c.moves;  // leaving the hierarchy on the way out may be told
  c.stopWatching();  // a no-op, not a use of the freed transform
  // The scene's other objects go on moving without reaching the gone watcher's transform.
  engine::SceneObject& next = w.scene().createObject("Next");
  next.transform().localPosition({1, 2, 3});
  EXPECT_EQ(c.moves, heard);
}

}  // namespace
