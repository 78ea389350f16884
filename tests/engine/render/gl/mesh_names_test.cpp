// A scene file names a mesh once for both of its uses: the mesh renderer that draws it and the
// mesh collider that makes it solid find the same meshes, and report one that cannot be had in
// the same words.
#include <map>

#include "engine/mesh/mesh.h"
#include "engine/physics/physics.h"
#include "gl_fixture.h"
#include "tests/support/temp_folder.h"

namespace rendertest {
namespace {

// Puts five mesh names into a generated scene, each on one object carrying both a renderer and a
// collider, then compares the drawn count, the collider count and the log against the same two
// lists.
TEST(MeshNames, ARendererAndAColliderFindTheSameMeshesAndReportTheSameFaults) {
  engine::log::setConsole(false);
  std::string why;
  if (!Gl::window(why)) GTEST_SKIP() << "no GL context: " << why;
  Gl::window(why)->makeCurrent();
  std::unique_ptr<engine::render::Renderer> renderer;
  try {
    renderer = std::make_unique<engine::render::Renderer>(&engine::platform::Window::glFunction,
                                                          Gl::window(why)->flavour());
  } catch (const std::exception& e) {
    GTEST_SKIP() << "no usable GL: " << e.what();
  }

  testsupport::TempFolder folder;
  // The corner order 1 4 3 2 makes the face's normal point up (+y), towards the camera at y = 2.
  folder.write("models/kitchen/table.obj", "v -1 0 -1\nv 1 0 -1\nv 1 0 1\nv -1 0 1\nf 1 4 3 2\n");
  // The face asks for vertex 7 where only two exist, so the file is there but cannot be loaded.
  folder.write("models/broken.obj", "v 0 0 0\nv 1 0 0\nf 1 2 7\n");
  // Names are paths under models without the extension. "Box" is missing because case counts: the
  // built-in mesh is "box".
  const std::vector<std::string> found = {"sphere", "kitchen/table"},
                                 missing = {"broken", "teapot", "Box"};
  std::string objects =
      R"({"name": "Camera", "position": [0, 2, -8], "components": [{"type": "Camera"}]})";
  float x = -4;
  std::map<std::string, std::string> objectOf;
  for (const auto* names : {&found, &missing})
    for (const std::string& name : *names) {
      // The size is read before the new entry goes in, so the names run from Mesh0 (sphere) to
      // Mesh4 (Box).
      objectOf[name] = "Mesh" + std::to_string(objectOf.size());
      objects += R"(, {"name": ")" + objectOf[name] + R"(", "position": [)" + std::to_string(x) +
                 R"(, 0, 0], "components": [{"type": "MeshRenderer", "fields": {"mesh": ")" + name +
                 R"("}}, {"type": "MeshCollider", "fields": {"mesh": ")" + name + R"("}}]})";
      x += 2;
    }
  folder.write("scenes/meshes.json", R"({"objects": [)" + objects + "]}");

  // Capturing starts before the scene loads, so reports from loading, stepping and drawing are all
  // counted.
  engine::log::Capture log;
  engine::data::SceneFiles scenes;
  engine::EngineOptions o;
  o.resources = folder.root();
  engine::Engine game(o);
  game.setSceneSource(&scenes);
  game.screen().width = width;
  game.screen().height = height;
  game.start("meshes");
  game.step(1.0 / 60);
  ASSERT_NE(game.activeScene(), nullptr) << game.lastLoadError();
  renderer->draw(game, width, height);

  EXPECT_EQ(renderer->stats().meshes, static_cast<int>(found.size()));
  EXPECT_EQ(engine::physics::world(game).colliderCount(), static_cast<int>(found.size()));
  for (const std::string& name : missing) {
    SCOPED_TRACE(name);
    std::string error;
    // Loading the mesh directly supplies the expected wording, so the test keeps no copy of the
    // messages.
    ASSERT_FALSE(engine::mesh::loadMesh(engine::Resources(folder.root()), name, error));
    EXPECT_EQ(log.count(error), 1) << "the renderer's report";
    EXPECT_EQ(log.count("physics: " + objectOf[name] + " (MeshCollider): " + error +
                        "; the collider is left out"),
              1)
        << "the collider's report";
  }
}

}  // namespace
}  // namespace rendertest
