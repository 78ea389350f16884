/*
 * Checks the meshes built in code and those parsed from OBJ text. Primitives are tested for valid
 * indices, expected bounds, unit normals and a winding that agrees with those normals. parseObj()
 * is tested for splitting polygons, for filling in missing normals and for refusing broken or
 * oversized text. A refusal returns no mesh and leaves the reason in the caller's error string.
 * The tables compare that string as a whole, so a new wording in the parser has to be repeated
 * here.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/mesh/mesh.h"

namespace {

using engine::mesh::MeshData;
using engine::mesh::ObjLimits;

// Closed here means that the triangles use only vertices the mesh has; open surfaces such as the
// plane and the quad pass too.
TEST(Meshes, EveryPrimitiveIsAClosedSetOfValidTriangles) {
  struct Case {
    const char* name;
    // The expected bounding box in model space. The plane and the quad have no thickness, so on
    // one axis min and max are both 0.
    glm::vec3 min, max;
  };
  for (Case c :
       {Case{"box", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        Case{"plane", {-5, 0, -5}, {5, 0, 5}}, Case{"quad", {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}},
        Case{"cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        Case{"sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        Case{"capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}}}) {
    SCOPED_TRACE(c.name);
    std::optional<MeshData> m = engine::mesh::primitive(c.name);
    ASSERT_TRUE(m);
    ASSERT_FALSE(m->indices.empty());
    EXPECT_EQ(m->indices.size() % 3, 0u);
    for (std::uint32_t i : m->indices) ASSERT_LT(i, m->vertices.size());
    for (const auto& v : m->vertices) EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(m->boundsMin[k], c.min[k], 1e-4f);
      EXPECT_NEAR(m->boundsMax[k], c.max[k], 1e-4f);
    }
  }
  // Names match with their capitals, and an unknown one gives an empty optional instead of a
  // substitute shape.
  EXPECT_FALSE(engine::mesh::primitive("Box"));
  EXPECT_FALSE(engine::mesh::primitive("teapot"));
}

// A face with n corners gives n - 2 triangles, so the square yields 6 indices and the triangle 3.
// Negative numbers count back from the latest vertex: with four read so far, -4 -3 -2 name
// vertices 1, 2 and 3. The \r before the last line break must not count as part of a corner.
TEST(Meshes, ObjFacesAreFannedIntoTriangles) {
  std::string error;
  auto m = engine::mesh::parseObj(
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
  // Index 2 is the square's third corner, written 3/3/1, and the third vt line is 1 1.
  EXPECT_EQ(m->vertices[m->indices[2]].uv, glm::vec2(1, 1));
  // The last face has no normals: it gets its flat one.
  const auto& last = m->vertices[m->indices[6]];
  // Either sign passes here; FlatNormalsFollowTheWindingAndIgnoreStraightStarts pins the direction
  // down.
  EXPECT_NEAR(std::abs(last.normal.z), 1.0f, 1e-5f);
  EXPECT_EQ(m->boundsMax, glm::vec3(1, 1, 0));
}

// An error names the line on which it was noticed. "no faces" has no line, because it is known
// only after the whole text has been read.
TEST(Meshes, MalformedObjFilesSayWhatAndWhere) {
  struct Case {
    const char* text;
    const char* error;
  };
  for (Case c : {Case{"v 0 0\n", "line 1: a v line needs three numbers"},
                 Case{"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 4\n",
                      "line 4: a face names a vertex that does not exist"},
                 Case{"v 0 0 0\nv 1 0 0\nf 1 2\n", "line 3: a face needs at least three corners"},
                 Case{"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1/x 2 3\n",
                      "line 4: a face corner is not v/vt/vn numbers"},
                 Case{"v 0 0 nan\n", "line 1: a v line needs three numbers"},
                 Case{"v 0 0 0\n", "no faces"}}) {
    std::string error;
    EXPECT_FALSE(engine::mesh::parseObj(c.text, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

}  // namespace

namespace {

// (b - a) x (c - a) of a triangle, and whether it has an area worth a direction.
glm::vec3 front(const MeshData& m, std::size_t t, bool& hasArea) {
  // t counts triangles, not indices, and must be below triangleCount(): triangle 2 has its corners
  // at places 6, 7 and 8 of the index list.
  const glm::vec3 a = m.vertices[m.indices[t * 3]].position,
                  b = m.vertices[m.indices[t * 3 + 1]].position,
                  c = m.vertices[m.indices[t * 3 + 2]].position;
  const glm::vec3 n = glm::cross(b - a, c - a);
  // The length of the cross product is twice the area, so the limit lies at an area of 5e-7. Below
  // it normalize() would divide by almost zero, so n is returned as it is and callers must look at
  // hasArea before using it as a direction.
  hasArea = glm::length(n) > 1e-6f;
  return hasArea ? glm::normalize(n) : n;
}

TEST(Meshes, EveryPrimitiveTriangleFacesTheWayItsNormalsPoint) {
  for (const std::string& name : engine::mesh::primitiveNames()) {
    SCOPED_TRACE(name);
    std::optional<MeshData> m = engine::mesh::primitive(name);
    ASSERT_TRUE(m);
    std::size_t withArea = 0;
    for (std::size_t t = 0; t < m->triangleCount(); ++t) {
      bool hasArea = false;
      const glm::vec3 n = front(*m, t, hasArea);
      if (!hasArea) continue;  // the rings at a sphere's poles meet in a point
      ++withArea;
      // Both vectors have length 1, so the dot product is the cosine of the angle between them,
      // and 0.1 allows about 84 degrees. Normals on curved shapes lean away from the flat
      // triangle, so asking for equality would be too strict.
      for (int k = 0; k < 3; ++k)
        ASSERT_GT(glm::dot(n, m->vertices[m->indices[t * 3 + k]].normal), 0.1f)
            << "triangle " << t << " corner " << k;
    }
    // Without this, a mesh whose triangles were all skipped for lack of area would pass.
    EXPECT_GT(withArea, m->triangleCount() / 2);
  }
}

TEST(Meshes, FlatNormalsFollowTheWindingAndIgnoreStraightStarts) {
  std::string error;
  // A pentagon in the plane x = 0 whose first three corners lie on a line, wound so that
  // (b - a) x (c - a) is -X; and a triangle whose given normal has no length, so it gets its flat
  // one too.
  auto m = engine::mesh::parseObj(
      "v 0 0 0\nv 0 0 1\nv 0 0 2\nv 0 2 2\nv 0 2 0\n"
      "vn 0 0 0\n"
      "f 1 2 3 4 5\n"
      "f 1//1 2//1 4//1\n",
      error);
  ASSERT_TRUE(m) << error;
  // The pentagon gives 5 - 2 = 3 triangles and the last face one more. The first of them, 1 2 3,
  // has no area, so it alone cannot supply the pentagon's normal. Corners 1, 2 and 4 can: (0, 0,
  // 1) x (0, 2, 2) is (-2, 0, 0).
  ASSERT_EQ(m->triangleCount(), 4u);
  for (const auto& v : m->vertices) {
    EXPECT_NEAR(v.normal.x, -1, 1e-6f);
    EXPECT_NEAR(v.normal.y, 0, 1e-6f);
    EXPECT_NEAR(v.normal.z, 0, 1e-6f);
  }
  for (std::size_t t = 0; t < m->triangleCount(); ++t) {
    bool hasArea = false;
    const glm::vec3 n = front(*m, t, hasArea);
    if (hasArea) {
      EXPECT_LT(n.x, -0.99f) << "triangle " << t;
    }
  }
}

TEST(Meshes, BrokenObjTextIsRefusedWithItsLineAndNeverReadPast) {
  struct Case {
    std::string text;
    const char* error;
  };
  // With three vertices, 4 and -4 lie just outside the range, and 0 is invalid because OBJ counts
  // from 1. -9223372036854775808 is the smallest 64-bit integer, whose negation overflows. 1e39 is
  // beyond the largest float, about 3.4e38, and is refused like inf.
  const std::string triangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
  for (const Case& c : {
           // Text of no length has its own message, while text with only comments and blanks is
           // read through and then lacks faces.
           Case{"", "the file is empty"},
           Case{"# only a comment\n\n   \n", "no faces"},
           Case{triangle + "f 1 2 99999999999999999999999\n",
                "line 4: a face names a vertex that does not exist"},
           Case{triangle + "f 1 2 -9223372036854775808\n",
                "line 4: a face names a vertex that does not exist"},
           Case{triangle + "f 1 2 -4\n", "line 4: a face names a vertex that does not exist"},
           Case{triangle + "f 1 2 0\n", "line 4: a face names a vertex that does not exist"},
           Case{triangle + "f 1/2 2 3\n",
                "line 4: a face names a texture point that does not exist"},
           Case{triangle + "f 1//9223372036854775807 2 3\n",
                "line 4: a face names a normal that does not exist"},
           Case{triangle + "f 1 2 3.5\n", "line 4: a face corner is not v/vt/vn numbers"},
           Case{triangle + "f\n", "line 4: a face needs at least three corners"},
           Case{"v 0 0 inf\n", "line 1: a v line needs three numbers"},
           Case{"v 0 0 1e39\n", "line 1: a v line needs three numbers"},
           Case{"vn nan 0 1\n", "line 1: a vn line needs three numbers"},
           Case{"vt 0\n", "line 1: a vt line needs two numbers"},
           Case{"v 0 0 100001\n", "line 1: a coordinate beyond 100000 m from the model's origin"},
           Case{"v 0 0 0\r\nv 1 0 0\r\nv\t0\t1\t0\r\nf 1 2 3 4\r\n",
                "line 4: a face names a vertex that does not exist"},
       }) {
    SCOPED_TRACE(c.text);
    std::string error;
    // The text is a view of a buffer that goes on with a valid face, which must not be seen.
    const std::string buffer = c.text + "f 1 2 3\n";
    // A string_view has no terminating zero at its end, so a number reader that relies on one
    // would run on into the added face.
    EXPECT_FALSE(engine::mesh::parseObj(std::string_view(buffer.data(), c.text.size()), error));
    EXPECT_EQ(error, c.error);
  }
}

TEST(Meshes, ObjTextPastALimitIsRefusedSayingWhichLimit) {
  const std::string quads =
      "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3 4\nf 4 3 2 1\n";  // 4 triangles, 8 corners
  struct Case {
    ObjLimits limits;
    std::string error;
  };
  for (const Case& c :
       {Case{{.bytes = 40},
             "the file is " + std::to_string(quads.size()) +
                 " bytes; a model file may be at most 40 bytes"},
        Case{{.triangles = 3}, "line 6: more than 3 triangles, the most a model may have"},
        Case{{.vertices = 6}, "line 6: more than 6 vertices, the most a model may have"},
        Case{{.coordinate = 0.5f}, "line 2: a coordinate beyond 0.5 m from the model's origin"}}) {
    SCOPED_TRACE(c.error);
    std::string error;
    EXPECT_FALSE(engine::mesh::parseObj(quads, error, c.limits));
    EXPECT_EQ(error, c.error);
  }
  std::string error;
  // Limits equal to the real numbers must pass: each one is the largest value allowed, not the
  // first one refused.
  auto exact = engine::mesh::parseObj(
      quads, error, {.bytes = quads.size(), .vertices = 8, .triangles = 4, .coordinate = 1});
  ASSERT_TRUE(exact) << error;
  EXPECT_EQ(exact->vertices.size(), 8u);  // faces without normals share no corner
}

}  // namespace
