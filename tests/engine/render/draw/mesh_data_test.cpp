/*
 * Checks the two sources of meshes, the built-in primitives chosen by name and the parser for OBJ
 * text. Each returns an optional mesh that is empty on failure, and the parser also fills in an
 * error text. Tables of cases cover the primitives' indices, normals and bounds and the exact
 * messages for bad input, while one valid text is followed down to single vertices.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/render/mesh_data.h"

namespace {

using engine::render::MeshData;

TEST(RenderMeshes, EveryPrimitiveIsAClosedSetOfValidTriangles) {
  struct Case {
    const char* name;
    glm::vec3 min, max;
  };
  for (Case c : {Case{"box", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}}, Case{"plane", {-5, 0, -5}, {5, 0, 5}},
                 Case{"quad", {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}}, Case{"cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                 Case{"sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                 Case{"capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}}}) {
    SCOPED_TRACE(c.name);
    std::optional<MeshData> m = engine::render::primitive(c.name);
    ASSERT_TRUE(m);
    // Checked first because an empty list would pass the checks on the index count and range.
    ASSERT_FALSE(m->indices.empty());
    EXPECT_EQ(m->indices.size() % 3, 0u);
    for (std::uint32_t i : m->indices) ASSERT_LT(i, m->vertices.size());
    for (const auto& v : m->vertices) EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(m->boundsMin[k], c.min[k], 1e-4f);
      EXPECT_NEAR(m->boundsMax[k], c.max[k], 1e-4f);
    }
  }
  // Names are case-sensitive, and an unknown one gives no mesh.
  EXPECT_FALSE(engine::render::primitive("Box"));
  EXPECT_FALSE(engine::render::primitive("teapot"));
}

TEST(RenderMeshes, ObjFacesAreFannedIntoTriangles) {
  std::string error;
  // Negative numbers count back from the newest vertex: with four v lines, -4 -3 -2 means vertices
  // 1, 2 and 3. That face also ends in \r\n, which must not spoil its last corner.
  auto m = engine::render::parseObj(
      "# a square and a triangle\n"
      "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
      "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
      "vn 0 0 -2\n"
      "o square\n"
      "f 1/1/1 2/2/1 3/3/1 4/4/1\n"
      "f -4 -3 -2\r\n",
      error);
  ASSERT_TRUE(m) << error;
  EXPECT_EQ(m->indices.size(), 9u);  // two triangles from the square, one from the triangle
  // Corners shared with the same v/vt/vn are one vertex; normals come out of length 1.
  EXPECT_EQ(m->vertices[m->indices[0]].normal, glm::vec3(0, 0, -1));
  // The square's first triangle is corners 1, 2 and 3, so its third index leads to the third vt
  // line, (1, 1).
  EXPECT_EQ(m->vertices[m->indices[2]].uv, glm::vec2(1, 1));
  // The last face has no normals: it gets its flat one.
  const auto& last = m->vertices[m->indices[6]];
  // The triangle lies in the plane z = 0, so its normal runs along z; either direction is
  // accepted.
  EXPECT_NEAR(std::abs(last.normal.z), 1.0f, 1e-5f);
  EXPECT_EQ(m->boundsMax, glm::vec3(1, 1, 0));
}

TEST(RenderMeshes, MalformedObjFilesSayWhatAndWhere) {
  struct Case {
    const char* text;
    const char* error;
  };
  for (Case c : {Case{"v 0 0\n", "line 1: a v line needs three numbers"},
                 Case{"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 4\n", "line 4: a face names a vertex that does not exist"},
                 Case{"v 0 0 0\nv 1 0 0\nf 1 2\n", "line 3: a face needs at least three corners"},
                 Case{"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1/x 2 3\n", "line 4: a face corner is not v/vt/vn numbers"},
                 Case{"v 0 0 nan\n", "line 1: a v line needs three numbers"},
                 Case{"v 0 0 0\n", "no faces"}}) {
    std::string error;
    EXPECT_FALSE(engine::render::parseObj(c.text, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

}  // namespace
