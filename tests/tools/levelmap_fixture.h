// Helpers for the level-map tests: maps written in the test, a throwaway resource folder, and
// reading back the meshes a build makes.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <glm/geometric.hpp>
#include <map>
#include <string>

#include "engine/mesh/mesh.h"
#include "tools/levelmap/builder.h"
#include "tools/levelmap/level_map.h"

namespace maptest {

namespace fs = std::filesystem;

// A resource folder of its own per test, with the few files maps refer to.
class Folder {
 public:
  Folder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = fs::temp_directory_path() / ("levelmap-" + std::string(info->test_suite_name()) + "-" +
                                         info->name() + "-" + std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    write("textures/planks.png", "not read, only looked for");
    write("animation/kedip.json", "{}");
    write("templates/kursi.json", R"({"name": "Kursi", "components": [{"type": "BoxCollider"}]})");
    write("templates/miring.json", R"({"name": "Miring", "rotation": [0, 30, 0]})");
  }
  ~Folder() { fs::remove_all(root_); }
  void write(const std::string& relative, const std::string& content) const {
    fs::create_directories((root_ / relative).parent_path());
    std::ofstream(root_ / relative, std::ios::binary) << content;
  }
  std::string root() const { return root_.string(); }
  engine::Resources resources() const { return engine::Resources(root()); }

 private:
  fs::path root_;
};

// The game's own resource folder.
inline const fs::path assets = LAMPLIGHT_SOURCE_DIR "/assets";

// The game's resource folder, its scenes replaced by one empty scene "uji" to place templates
// in (and no navigation cache, so nothing is read from or written to the real one).
class GameFolder {
 public:
  GameFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = fs::temp_directory_path() / ("levelmap-game-" + std::string(info->test_suite_name()) +
                                         "-" + std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "scenes");
    for (const auto& e : fs::directory_iterator(assets))
      if (e.path().filename() != "scenes" && e.path().filename() != "navmesh")
        fs::create_symlink(e.path(), root_ / e.path().filename());
    std::ofstream(root_ / "scenes" / "uji.json") << "{\"objects\": []}\n";
  }
  ~GameFolder() { fs::remove_all(root_); }
  std::string root() const { return root_.string(); }

 private:
  fs::path root_;
};

// The header every small test map starts with.
inline std::string header(const std::string& extra = "") {
  return "template peta_uji\n"
         "material kayu color=#9A8A78 texture=planks\n"
         "material cat color=#8C8070\n"
         "floor kayu\nwall cat\nceiling cat\n" +
         extra;
}

struct Built {
  std::vector<std::string> problems;
  std::optional<levelmap::Output> output;
};

// Reads and builds `text` as the file "uji.map".
inline Built build(const std::string& text, const Folder& folder) {
  levelmap::Problems problems("uji.map");
  Built b;
  if (auto map = levelmap::readMap(text, "uji.map", problems))
    b.output = levelmap::build(*map, folder.resources(), problems);
  b.problems = problems.lines();
  return b;
}

inline const std::string* file(const levelmap::Output& out, const std::string& relative) {
  for (const auto& [path, content] : out.files)
    if (path == relative) return &content;
  return nullptr;
}

// Area of a mesh's triangles by the direction they face: "+x", "-x", "+y", "-y", "+z", "-z".
inline std::map<std::string, double> areaByFacing(const std::string& objText) {
  std::string error;
  auto mesh = engine::mesh::parseObj(objText, error);
  EXPECT_TRUE(mesh) << error;
  std::map<std::string, double> out;
  if (!mesh) return out;
  for (std::size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
    const auto& a = mesh->vertices[mesh->indices[i]];
    const auto& b = mesh->vertices[mesh->indices[i + 1]];
    const auto& c = mesh->vertices[mesh->indices[i + 2]];
    const glm::vec3 n = a.normal;
    const float area =
        glm::length(glm::cross(b.position - a.position, c.position - a.position)) / 2;
    const char* axis = std::abs(n.x) > 0.5f ? "x" : std::abs(n.y) > 0.5f ? "y" : "z";
    const float sign = n.x + n.y + n.z;
    out[std::string(sign > 0 ? "+" : "-") + axis] += area;
  }
  return out;
}

}  // namespace maptest
