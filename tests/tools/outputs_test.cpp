// Writing outputs and telling whether the committed ones are current.
#include "tools/levelmap/outputs.h"

#include <gtest/gtest.h>

#include "levelmap_fixture.h"

namespace {

// Builds the same output on every call, so a test can write one copy and compare the folder with
// another. The stray meshes of the tests below lie in its meshFolder.
levelmap::Output sample() {
  levelmap::Output out;
  out.meshFolder = "models/peta";
  out.files = {{"templates/peta.json", "{\"name\": \"Peta\"}\n"},
               {"models/peta/kamar_lantai.obj", "v 0 0 0\n"}};
  return out;
}

TEST(MapOutputs, WritesWhatChangedAndRemovesMeshesTheMapNoLongerMakes) {
  maptest::Folder folder;
  const levelmap::Output out = sample();
  std::vector<std::string> changed;
  std::string error;
  // The folder starts without these files, so both count as changed and are listed in the order of
  // out.files.
  ASSERT_TRUE(levelmap::writeOutput(out, folder.root(), changed, error)) << error;
  EXPECT_EQ(changed,
            (std::vector<std::string>{"templates/peta.json", "models/peta/kamar_lantai.obj"}));
  EXPECT_TRUE(levelmap::staleFiles(out, folder.root()).empty());

  // A second run changes nothing; a mesh left from an older map is removed, and only that.
  folder.write("models/peta/dapur_lantai.obj", "v 1 1 1\n");
  // Emptied so that the next comparison sees the second run alone.
  changed.clear();
  ASSERT_TRUE(levelmap::writeOutput(out, folder.root(), changed, error)) << error;
  EXPECT_EQ(changed, (std::vector<std::string>{"models/peta/dapur_lantai.obj (removed)"}));
  EXPECT_FALSE(
      maptest::fs::exists(maptest::fs::path(folder.root()) / "models/peta/dapur_lantai.obj"));
}

TEST(MapOutputs, NamesEveryFileThatIsNotCurrent) {
  struct Case {
    const char* what;
    std::function<void(const maptest::Folder&)> change;
    std::string expected;
  };
  // Each change spoils one file in one way. The left-over mesh is written empty: being in the mesh
  // folder without being in the output is enough to have it named.
  for (const Case& c : {
           Case{"a file edited by hand",
                [](const maptest::Folder& f) { f.write("templates/peta.json", "{}\n"); },
                "templates/peta.json is not what the map makes"},
           Case{"a file deleted",
                [](const maptest::Folder& f) {
                  maptest::fs::remove(maptest::fs::path(f.root()) / "models/peta/kamar_lantai.obj");
                },
                "models/peta/kamar_lantai.obj is missing"},
           Case{"a mesh of an older map",
                [](const maptest::Folder& f) { f.write("models/peta/lama.obj", ""); },
                "models/peta/lama.obj is no longer made by the map"},
       }) {
    SCOPED_TRACE(c.what);
    // A new folder for each case, so that no change carries over into the next.
    maptest::Folder folder;
    std::vector<std::string> changed;
    std::string error;
    // The folder is brought up to date first, so the one change below is the only difference.
    ASSERT_TRUE(levelmap::writeOutput(sample(), folder.root(), changed, error));
    c.change(folder);
    // Compares the whole list: the untouched files must not be named beside the changed one.
    EXPECT_EQ(levelmap::staleFiles(sample(), folder.root()), std::vector<std::string>{c.expected});
  }
}

}  // namespace
