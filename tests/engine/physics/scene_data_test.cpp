/*
 * Checks that colliders can be built from scene data, by type and field name, and from mesh names,
 * and that the physics service follows its engine and scenes. Scenes are filled either through the
 * reflection registry or directly, then probed with rays, collider counts and controller moves
 * whose expected numbers come from the placed shapes. The mesh tests write small model files to a
 * temporary folder first, then start an engine on that folder. Fields set on a collider that is
 * already live need refresh() or a later sync before queries reflect them.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/mesh/mesh.h"
#include "engine/physics/mesh_collider.h"
#include "physics_fixture.h"
#include "tests/support/temp_folder.h"

using namespace physicstest;
using engine::reflect::Registry;
using engine::reflect::Value;

namespace {

// What the scene loader does: make a component by type name and fill fields by member name.
engine::Component* addByName(SceneObject& o, const std::string& type,
                             const std::vector<std::pair<std::string, Value>>& fields) {
  // An unknown type name throws here, and a refused component throws below, so a misspelt scene
  // fails at once instead of running with a collider short.
  const engine::reflect::Type* t = Registry::instance().findByName(type);
  if (!t) throw std::runtime_error("no type " + type);
  engine::Component* c = o.addComponent(*t);
  if (!c) throw std::runtime_error("cannot add " + type);
  // Each member is looked up on the component's own type and written through a reference to that
  // type, not to the engine::Component base. The writes come after addComponent, so the component
  // is already on its object when its fields change.
  for (auto& [name, value] : fields) t->instanceMember(name).write(Value::reference(*t, t->upcast(c, *t)), value);
  return c;
}

TEST(SceneData, EveryColliderIsDeclaredByNameWithItsFields) {
  coretest::World w;
  w.source.scenes["room"] = [](engine::Scene& s) {
    SceneObject& floor = s.createObject("Floor");
    floor.transform().position({0, -0.5f, 0});
    addByName(floor, "BoxCollider", {{"size", Value::copyOf(glm::vec3(20, 1, 20))}});
    SceneObject& ball = s.createObject("Ball");
    ball.transform().position({0, 1, 4});
    addByName(ball, "SphereCollider", {{"radius", Value::of(0.25f)}, {"centre", Value::copyOf(glm::vec3(0, 0, -1))}});
    SceneObject& pipe = s.createObject("Pipe");
    pipe.transform().position({0, 1, 6});
    addByName(pipe, "CapsuleCollider",
              {{"radius", Value::of(0.1f)}, {"height", Value::of(4.0f)}, {"direction", Value::of(0)}});
    SceneObject& zone = s.createObject("Zone");
    addByName(zone, "BoxCollider", {{"isTrigger", Value::of(true)}, {"enabled", Value::of(false)}});
    SceneObject& slab = s.createObject("Slab");
    slab.transform().position({0, 1, 8});
    addByName(slab, "MeshCollider", {{"mesh", Value::of("box")}});
    SceneObject& player = s.createObject("Player");
    player.tag("Player");
    addByName(player, "CharacterController",
              {{"radius", Value::of(0.3f)}, {"height", Value::of(1.6f)}, {"centre", Value::copyOf(glm::vec3(0, 0.8f, 0))},
               {"stepOffset", Value::of(0.25f)}, {"slopeLimit", Value::of(40.0f)}, {"skinWidth", Value::of(0.05f)}});
  };
  w.start("room");
  auto& physics = engine::physics::world(w.engine);
  // Floor, ball, pipe, slab and the player's controller make five: a CharacterController counts as
  // a collider too.
  EXPECT_EQ(physics.colliderCount(), 5);  // the disabled zone is out

  // Sphere: 0.25 round at z = 3 (centre offset); the ray starts above the player's capsule.
  auto hit = physics.raycast({0, 1, 2}, {0, 0, 1}, 100);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->name(), "Ball");
  // The ball's object is at z = 4 and its centre offset is -1, so its near side is at 3 - 0.25 =
  // 2.75, which is 0.75 from the ray's start at z = 2.
  EXPECT_NEAR(hit->distance, 0.75f, 1e-3f);
  // No frame runs between this and the next ray, so deactivating an object must take its collider
  // out of queries straight away.
  w.engine.findObject("Ball")->setActive(false);
  hit = physics.raycast({0, 1, 2}, {0, 0, 1}, 100);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->name(), "Pipe");
  // Near side of the pipe: 6 - 0.1 = 5.9, less the start at 2.
  EXPECT_NEAR(hit->distance, 3.9f, 1e-3f);
  // The capsule lies along X: a ray beside it at x = 1.5 still meets it, one at x = 2.1 misses.
  EXPECT_TRUE(physics.raycast({1.5f, 1, 2}, {0, 0, 1}, 4.5f));
  // The height of 4 includes the round ends, so the pipe reaches x = 2 and no further. A length of
  // 4.5 ends the ray at z = 6.5, short of the slab's face at 7.5.
  EXPECT_FALSE(physics.raycast({2.1f, 1, 2}, {0, 0, 1}, 4.5f));
  w.engine.findObject("Pipe")->setActive(false);
  hit = physics.raycast({0, 1, 2}, {0, 0, 1}, 100);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->name(), "Slab");
  // The "box" mesh is one metre across: its face is at 8 - 0.5 = 7.5, less 2.
  EXPECT_NEAR(hit->distance, 5.5f, 1e-3f);

  // The controller's move and state through the member model, as delayed calls and bindings use it.
  SceneObject* player = w.engine.findObject("Player");
  auto* controller = player->getComponent<CharacterController>();
  EXPECT_EQ(controller->stepOffset, 0.25f);
  const engine::reflect::Type& type = controller->type();
  const Value self = Value::ref(controller);
  Value motion = Value::copyOf(glm::vec3(0, -0.1f, 0));
  const Value flags = type.instanceMember("Move").call(self, &motion);
  // The feet start at the floor's top, y = 0, so the 0.1 m downward move is blocked at once.
  // Comparing the whole value means no side or ceiling flag may come with Below.
  EXPECT_EQ(flags.toInt().value_or(-1), CharacterController::Below);
  EXPECT_EQ(type.instanceMember("isGrounded").read(self).toBool().value_or(false), true);
}

// An engine whose resource folder is `root`, with an empty scene running.
struct FolderWorld {
  // Declared before the engine, so it is destroyed after it: the engine holds a pointer to this
  // source.
  coretest::CodeScenes source;
  engine::Engine engine;
  explicit FolderWorld(const std::filesystem::path& root) : engine(engine::EngineOptions{root.string(), "", 0}) {
    engine::log::setConsole(false);
    engine.setSceneSource(&source);
    source.scenes["empty"] = [](engine::Scene&) {};
    engine.loadScene("empty");
    // One step after loadScene, so tests begin with the scene running; scene() dereferences
    // activeScene() without a check.
    engine.step(1.0 / 60);
  }
  engine::Scene& scene() { return *engine.activeScene(); }
};

struct MeshFiles : ::testing::Test {
  testsupport::TempFolder folder;
  // Initialised from `folder`, so it must stay declared after it.
  std::filesystem::path root = folder.root();
  void SetUp() override {
    // A 6 m wedge floor: a quad rising from y = 0 at z = 0 to y = 1 at z = 6, and a bad file.
    folder.write("models/wedge.obj", "# wedge\nv -3 0 0\nv 3 0 0\nv 3 1 6\nv -3 1 6\nf 1 4 3 2\n");
    folder.write("models/broken.obj", "v 0 0 0\nv 1 0 0\nf 1 2 7\n");
    // Three points on one line: the file parses, but its only triangle has no area.
    folder.write("models/line.obj", "v 0 0 0\nv 1 0 0\nv 2 0 0\nf 1 2 3\n");
  }
};

TEST_F(MeshFiles, ModelFileFromTheResourceFolderIsWalkable) {
  FolderWorld w(root);
  SceneObject& floor = w.scene().createObject("Wedge");
  floor.addComponent<engine::physics::MeshCollider>()->mesh = "wedge";
  floor.getComponent<engine::physics::MeshCollider>()->refresh();
  auto& physics = engine::physics::world(w.engine);
  auto hit = physics.raycast({0, 5, 3}, {0, -1, 0}, 10);
  ASSERT_TRUE(hit);
  // At z = 3, halfway up, the surface is at y = 0.5, so the ray from y = 5 travels 4.5.
  EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
  // A rise of 1 in 6 has the normal (0, 6, -1) / sqrt(37), about (0, 0.986, -0.164).
  EXPECT_GT(hit->normal.y, 0.98f);
  EXPECT_LT(hit->normal.z, 0.0f);  // leaning back towards the low end
}

TEST_F(MeshFiles, ControllerWalksMeshFloorsAndUpTheWedgeWithoutCatchingOnTriangleEdges) {
  FolderWorld w(root);
  SceneObject& floor = w.scene().createObject("Floor");
  floor.transform().localScale({4, 1, 4});  // the 10 m plane made 40 m
  floor.addComponent<engine::physics::MeshCollider>()->mesh = "plane";
  floor.getComponent<engine::physics::MeshCollider>()->refresh();
  SceneObject& wedge = w.scene().createObject("Wedge");
  // Lifted a millimetre so the wedge's low edge does not lie in the floor's own plane.
  wedge.transform().position({0, 0.001f, 2});
  wedge.addComponent<engine::physics::MeshCollider>()->mesh = "wedge";
  wedge.getComponent<engine::physics::MeshCollider>()->refresh();
  SceneObject& player = w.scene().createObject("Player");
  player.transform().position({-1, 0.5f, -6});
  auto* c = player.addComponent<CharacterController>();
  c->radius = 0.4f;
  c->height = 1.8f;
  c->centre = {0, 0.9f, 0};
  c->refresh();
  const float t = 1.0f / 60;
  // Half a second at 2 m/s allows 1 m of fall, enough to land from 0.5 m.
  for (int i = 0; i < 30; ++i) c->Move({0, -2 * t, 0});
  ASSERT_TRUE(c->isGrounded());
  // Diagonally across the plane's two triangles, then up the wedge (1 in 6) along +Z.
  int sides = 0;
  for (int i = 0; i < 240; ++i) {  // 12 m: to z = 6, 4 m up the wedge
    // The mask is applied before the sum, so the total stays 0 only if no move at all reported a
    // side contact, neither at the shared triangle edge nor at the wedge's foot. Sideways drift is
    // 0.2 * 12 = 2.4 m, ending near x = 1.4, inside the wedge's half width of 3.
    sides += c->Move(glm::vec3(0.2f, 0, 1) * 3.0f * t) & CharacterController::Sides;
    c->Move({0, -2 * t, 0});
    EXPECT_TRUE(c->isGrounded()) << "step " << i;
  }
  EXPECT_EQ(sides, 0);
  const glm::vec3 p = player.transform().position();
  EXPECT_GT(p.z, 5.5f);
  // Height on the wedge plus the skin: at z = 6 that is 4 / 6 + 0.08, about 0.75.
  EXPECT_NEAR(p.y, (p.z - 2) / 6 + 0.08f, 0.05f);
}

TEST_F(MeshFiles, EveryPrimitiveCollidesWhereItIsDrawn) {
  for (const std::string& name : engine::mesh::primitiveNames()) {
    SCOPED_TRACE(name);
    FolderWorld w(root);
    SceneObject& o = w.scene().createObject("Primitive");
    // The mesh name is set after the component was added and without refresh(), yet the count and
    // the ray below must already reflect it.
    o.addComponent<engine::physics::MeshCollider>()->mesh = name;
    auto& physics = engine::physics::world(w.engine);
    ASSERT_EQ(physics.colliderCount(), 1);
    // The drawn mesh's bounds say where a ray from above meets it (the quad stands upright and
    // faces -Z, so it is met from in front); a little off the middle, away from a pole's point.
    const engine::mesh::MeshData drawn = *engine::mesh::primitive(name);
    const bool upright = name == "quad";
    // The two offsets differ, which also keeps the ray off the diagonal where x equals z.
    const glm::vec3 from = upright ? glm::vec3(0.01f, 0.013f, -5) : glm::vec3(0.01f, 5, 0.013f);
    const glm::vec3 along = upright ? glm::vec3(0, 0, 1) : glm::vec3(0, -1, 0);
    auto hit = physics.raycast(from, along, 10);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, upright ? 5 + drawn.boundsMin.z : 5 - drawn.boundsMax.y, 0.01f);
  }
}

TEST_F(MeshFiles, UnknownOrBrokenMeshIsAnErrorNamingTheObjectAndLeavesTheColliderOut) {
  struct Case {
    const char* mesh;
    const char* says;
  };
  for (const Case c :
       {Case{"Cylinderr",
             "mesh \"Cylinderr\": no primitive of that name (box, plane, quad, cylinder, "
             "sphere, capsule) and no model file models/Cylinderr.obj"},
        Case{"broken",
             "mesh \"broken\": models/broken.obj: line 3: a face names a vertex that does not "
             "exist"},
        Case{"line", "mesh \"line\": no triangle has an area"}}) {
    SCOPED_TRACE(c.mesh);
    FolderWorld w(root);
    engine::log::Capture log;
    // Filled the way scene data fills it: before the component's creation.
    SceneObject& staged = w.scene().createObject("Staged");
    // While the object is inactive the mesh name can be set without the collider being built.
    // Activating it below is what resolves the name and logs the error, so exactly one entry is
    // expected.
    staged.setActive(false);
    auto* staging = staged.addComponent<engine::physics::MeshCollider>();
    staging->mesh = c.mesh;
    const int before = engine::physics::world(w.engine).colliderCount();
    staged.setActive(true);
    EXPECT_EQ(engine::physics::world(w.engine).colliderCount(), before);
    // Must be an ASSERT: the lines below index the first entry.
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_NE(log.entries()[0].message.find("Staged (MeshCollider)"), std::string::npos) << log.entries()[0].message;
    EXPECT_NE(log.entries()[0].message.find(c.says), std::string::npos) << log.entries()[0].message;
  }
}

TEST(Service, OnePerEngineAndGoneWithIt) {
  // Held by pointer so the engine can be destroyed in the middle of the test; `a` must not be used
  // after the reset.
  auto first = std::make_unique<coretest::World>();
  first->start();
  engine::physics::Physics* a = &engine::physics::attach(first->engine);
  EXPECT_EQ(&engine::physics::attach(first->engine), a);
  SceneObject& o = first->scene().createObject("Box");
  o.addComponent<BoxCollider>();
  EXPECT_EQ(a->colliderCount(), 1);
  first.reset();  // the collider and the service go with the engine
  coretest::World second;
  second.start();
  engine::physics::Physics& b = engine::physics::attach(second.engine);
  EXPECT_EQ(b.colliderCount(), 0);
  // The same ray would meet a box left over at the origin from the first engine.
  EXPECT_FALSE(b.raycast({0, 0, -5}, {0, 0, 1}, 10));
}

TEST(Service, SceneChangeTakesTheOldScenesCollidersAway) {
  coretest::World w;
  w.source.scenes["a"] = [](engine::Scene& s) { s.createObject("A").addComponent<BoxCollider>(); };
  w.source.scenes["b"] = [](engine::Scene& s) {
    SceneObject& o = s.createObject("B");
    o.transform().position({0, 0, 3});
    o.addComponent<BoxCollider>();
  };
  w.start("a");
  auto& physics = engine::physics::world(w.engine);
  EXPECT_EQ(physics.raycast({0, 0, -5}, {0, 0, 1}, 100)->object->name(), "A");
  w.engine.loadScene("b");
  w.frame();
  EXPECT_EQ(physics.colliderCount(), 1);
  // A stood at the origin, in front of B at z = 3, so the ray can reach B only if A's collider is
  // gone.
  EXPECT_EQ(physics.raycast({0, 0, -5}, {0, 0, 1}, 100)->object->name(), "B");
}

}  // namespace
