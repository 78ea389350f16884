// How scene files name meshes: primitives, model files below models/, and the messages for names
// that lead nowhere. Every mesh that the shipped and the test scenes name must be found.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/mesh/mesh.h"
#include "tests/support/temp_folder.h"

namespace {

using engine::mesh::loadMesh;
using engine::mesh::MeshData;

struct MeshNames : ::testing::Test {
  testsupport::TempFolder folder;
  // A member and not a literal in SetUp(), because the size test needs its length for the limit
  // and the message.
  const std::string wedge = "# wedge\nv -3 0 0\nv 3 0 0\nv 3 1 6\nv -3 1 6\nf 1 4 3 2\n";
  void SetUp() override {
    folder.write("models/wedge.obj", wedge);
    folder.write("models/kitchen/table.obj", "v 0 0 0\nv 1 0 0\nv 1 0 1\nf 1 2 3\n");
    folder.write("models/broken.obj", "v 0 0 0\nv 1 0 0\nf 1 2 7\n");
    folder.write("models/empty.obj", "");
    folder.write("models/box.obj", "v 0 0 0\nv 1 0 0\nv 1 0 1\nf 1 2 3\n");
  }
};

TEST_F(MeshNames, PrimitivesAndModelFilesBelowModelsAreFound) {
  struct Case {
    const char* name;
    std::size_t triangles;
  };
  // The primitive box wins over models/box.obj, which has one triangle.
  for (const Case c :
       {Case{"box", 12}, Case{"quad", 2}, Case{"wedge", 2}, Case{"kitchen/table", 1}}) {
    SCOPED_TRACE(c.name);
    std::string error;
    std::optional<MeshData> m = loadMesh(folder.resources(), c.name, error);
    ASSERT_TRUE(m) << error;
    // The count tells which source a name led to: the box's 6 sides have 2 triangles each, while
    // the wedge's single face with four corners gives 4 - 2 = 2.
    EXPECT_EQ(m->triangleCount(), c.triangles);
  }
}

TEST_F(MeshNames, NamesThatLeadNowhereSayWhyAndWhatWasMeant) {
  // The messages list the primitives in this order, so a new primitive has to be added here too.
  const std::string primitives = "box, plane, quad, cylinder, sphere, capsule";
  struct Case {
    const char* name;
    std::string error;
  };
  // A near miss earns a suggestion: "Box" and "wedg" are one letter away from a known name, while
  // "teapot" is close to none and gets no hint. A name that repeats the folder and the ending is
  // answered with its proper form. If the file exists but cannot be parsed, the parser's own
  // message follows the path.
  for (const Case& c : {
           Case{"teapot", "mesh \"teapot\": no primitive of that name (" + primitives +
                              ") and no model file models/teapot.obj in the resource folder"},
           Case{"Box", "mesh \"Box\": no primitive of that name (" + primitives +
                           ") and no model file models/Box.obj in the resource folder; did you "
                           "mean \"box\"?"},
           Case{"wedg", "mesh \"wedg\": no primitive of that name (" + primitives +
                            ") and no model file models/wedg.obj in the resource folder; did you "
                            "mean \"wedge\"?"},
           Case{"models/wedge.obj",
                "mesh \"models/wedge.obj\": no primitive of that name (" + primitives +
                    ") and no model file models/models/wedge.obj.obj in the resource folder; a "
                    "model file is named by "
                    "its path below models/ without \".obj\": \"wedge\" for models/wedge.obj"},
           Case{"", "mesh \"\": no mesh named; give a primitive (" + primitives +
                        ") or a model file's path below models/"},
           Case{"broken",
                "mesh \"broken\": models/broken.obj: line 3: a face names a vertex that does not "
                "exist"},
           Case{"empty", "mesh \"empty\": models/empty.obj: the file is empty"},
       }) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(loadMesh(folder.resources(), c.name, error));
    EXPECT_EQ(error, c.error);
  }
}

TEST_F(MeshNames, NamesThatReachOutOfTheModelsFolderAreRefused) {
  // A valid model just above models/, so "../secret" would lead to a real file if the name were
  // simply appended to the folder.
  folder.write("secret.obj", "v 0 0 0\nv 1 0 0\nv 1 0 1\nf 1 2 3\n");
  // "./wedge" and "kitchen//table" would lead to files that exist, yet they are refused like the
  // others, which leaves a model file one accepted spelling. The whole message is compared, so a
  // plain "not found" would fail here.
  for (const char* name : {"../secret", "kitchen/../../secret", "/etc/passwd", "./wedge",
                           "kitchen//table", "kitchen\\table", "kitchen/"}) {
    SCOPED_TRACE(name);
    std::string error;
    EXPECT_FALSE(loadMesh(folder.resources(), name, error));
    EXPECT_EQ(error, "mesh \"" + std::string(name) +
                         "\": a model is named by its path below models/ without \".obj\"; a "
                         "leading \"/\", \"..\", "
                         "\".\", empty parts and backslashes are not allowed");
  }
}

TEST_F(MeshNames, AFileTooLargeIsRefusedByItsSize) {
  std::string error;
  EXPECT_FALSE(loadMesh(folder.resources(), "wedge", error, {.bytes = 16}));
  EXPECT_EQ(error, "mesh \"wedge\": models/wedge.obj: the file is " + std::to_string(wedge.size()) +
                       " bytes; a model file may be at most 16 bytes");
  // A limit of exactly the file's size is enough; only a larger file is refused.
  ASSERT_TRUE(loadMesh(folder.resources(), "wedge", error, {.bytes = wedge.size()})) << error;
}

// The resource folder that a scene or template file belongs to: the folder above its scenes/ or
// templates/ folder.
std::filesystem::path resourceFolderOf(const std::filesystem::path& file) {
  // Looks at the direct parent only: a/scenes/b.json gives a, but a/scenes/x/b.json gives an empty
  // path, which the caller takes as the sign to skip the file.
  const std::filesystem::path folder = file.parent_path();
  const std::string kind = folder.filename().string();
  return kind == "scenes" || kind == "templates" ? folder.parent_path() : std::filesystem::path();
}

// Every "mesh" that a mesh renderer or collider is given in `json`: in a component's description
// ("type") or in an override of a placed template ("component").
void meshNames(const nlohmann::json& json, std::vector<std::string>& names) {
  if (json.is_object()) {
    for (const char* key : {"type", "component"}) {
      const auto type = json.find(key);
      const auto fields = json.find("fields");
      // The order of these tests matters: the iterators may be read only once they are known not
      // to be end(), and [] on a const object requires that the key exists, which contains()
      // settles first.
      if (type != json.end() && type->is_string() &&
          (*type == "MeshRenderer" || *type == "MeshCollider") && fields != json.end() &&
          fields->is_object() && fields->contains("mesh") && (*fields)["mesh"].is_string())
        names.push_back((*fields)["mesh"].get<std::string>());
    }
  }
  // Goes on into the values even when the object itself matched, so descriptions nested at any
  // depth are found. Names are appended without removing duplicates; a string or number ends the
  // descent.
  if (json.is_structured())
    for (const auto& item : json) meshNames(item, names);
}

TEST(ShippedMeshes, EveryMeshThatTheGamesAndTheTestsScenesNameIsFound) {
  int named = 0;
  for (const char* top : {"assets", "tests/fixtures"}) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(
             std::filesystem::path(LAMPLIGHT_SOURCE_DIR) / top)) {
      if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
      const std::filesystem::path root = resourceFolderOf(entry.path());
      // JSON files that lie in neither a scenes nor a templates folder are left out.
      if (root.empty()) continue;
      std::ifstream in(entry.path());
      // Files that are no JSON on purpose are the scene reader's business.
      const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
      // The last argument of parse() turns exceptions off, so broken text arrives here as a
      // discarded value.
      if (json.is_discarded()) continue;
      std::vector<std::string> names;
      meshNames(json, names);
      for (const std::string& name : names) {
        std::string error;
        // Names are looked up in the resource folder of the file that uses them, so a fixture
        // cannot lean on a model that exists only under assets.
        EXPECT_TRUE(loadMesh(engine::Resources(root.string()), name, error))
            << entry.path() << ": " << error;
        ++named;
      }
    }
  }
  // Keeps the test from passing because the search matched nothing. It counts uses, so a mesh
  // named twice counts twice.
  EXPECT_GT(named, 40);  // the menu scene and the render showcase alone name more
}

}  // namespace
