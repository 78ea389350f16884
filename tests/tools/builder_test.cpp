// Building a map: the faces each cell gets, the solid and walkable boxes, the named points, the
// placed templates, and the mistakes only the whole map shows.
#include <gtest/gtest.h>

#include "engine/data/json_file.h"
#include "levelmap_fixture.h"

namespace {

using engine::data::Json;
using maptest::areaByFacing;
using maptest::build;
using maptest::Folder;
using maptest::header;

Json templateOf(const levelmap::Output& out) {
  std::vector<std::string> issues;
  auto json = engine::data::parseJsonText(*maptest::file(out, "templates/peta_uji.json"), issues);
  EXPECT_TRUE(json);
  return json ? *json : Json();
}

const Json* child(const Json& object, const std::string& name) {
  if (!object.contains("children")) return nullptr;
  for (const Json& c : object["children"])
    if (c["name"] == name) return &c;
  return nullptr;
}

// One room, 1.5 m by 1 m, 2.8 m high, with a window in its east wall and a door in its south
// wall that leads outside (nothing is drawn beyond it).
const char* const oneRoom =
    "legend\n# wall\n. floor\n1 room name=Kamar\n= window\nD door\n"
    "grid\n"
    "#####\n"
    "#1..#\n"
    "#...=\n"
    "##D##\n"
    "end\n";

TEST(MapBuilder, DrawsEveryFaceBetweenFilledAndOpenSpaceOnce) {
  Folder folder;
  const auto b = build(header() + oneRoom, folder);
  ASSERT_TRUE(b.output) << testing::PrintToString(b.problems);
  const auto walls = areaByFacing(*maptest::file(*b.output, "models/peta_uji/kamar_dinding.obj"));
  // Facing south: the north wall (1.5 m x 2.8 m) and the window's jamb on the north side of its
  // opening (0.5 m deep, from the sill at 0.9 m to the head at 2 m).
  EXPECT_NEAR(walls.at("-z"), 1.5 * 2.8 + 0.5 * 1.1, 1e-4);
  // Facing north: the south wall beside the door, the door's lintel above 2.1 m, the other jamb
  // of the window.
  EXPECT_NEAR(walls.at("+z"), 1.0 * 2.8 + 0.5 * 0.7 + 0.5 * 1.1, 1e-4);
  // Facing east: the west wall, and the door's jamb on its west side up to 2.1 m.
  EXPECT_NEAR(walls.at("+x"), 1.0 * 2.8 + 0.5 * 2.1, 1e-4);
  // Facing west: the east wall and the wall below and above the window, and the door's other
  // jamb.
  EXPECT_NEAR(walls.at("-x"), 0.5 * 2.8 + 0.5 * (0.9 + 0.8) + 0.5 * 2.1, 1e-4);
  // The window's sill facing up; its head and the door's soffit facing down.
  EXPECT_NEAR(walls.at("+y"), 0.25, 1e-4);
  EXPECT_NEAR(walls.at("-y"), 0.5, 1e-4);
  // The floor runs through the door; the ceiling covers the room only.
  const auto floor = areaByFacing(*maptest::file(*b.output, "models/peta_uji/kamar_lantai.obj"));
  EXPECT_EQ(floor.size(), 1u);
  EXPECT_NEAR(floor.at("+y"), 7 * 0.25, 1e-4);
  const auto ceiling = areaByFacing(*maptest::file(*b.output, "models/peta_uji/kamar_plafon.obj"));
  EXPECT_EQ(ceiling.size(), 1u);
  EXPECT_NEAR(ceiling.at("-y"), 6 * 0.25, 1e-4);
}

TEST(MapBuilder, WithoutACeilingTheTopsOfWallsAreDrawn) {
  Folder folder;
  std::string map = header() + oneRoom;
  map.replace(map.find("ceiling cat"), 11, "ceiling none");
  const auto b = build(map, folder);
  ASSERT_TRUE(b.output) << testing::PrintToString(b.problems);
  EXPECT_EQ(maptest::file(*b.output, "models/peta_uji/kamar_plafon.obj"), nullptr);
  const auto walls = areaByFacing(*maptest::file(*b.output, "models/peta_uji/kamar_dinding.obj"));
  // The sill, and the tops of the 14 wall, window and door cells.
  EXPECT_NEAR(walls.at("+y"), 0.25 + 14 * 0.25, 1e-4);
}

TEST(MapBuilder, SolidAndWalkableBoxesCoverTheirCellsExactly) {
  Folder folder;
  const auto b = build(header() + oneRoom, folder);
  ASSERT_TRUE(b.output);
  const Json t = templateOf(*b.output);
  const Json* solids = child(t, "Padat");
  ASSERT_NE(solids, nullptr);
  double wallArea = 0, floorArea = 0;
  for (const Json& box : (*solids)["children"]) {
    const Json& components = box["components"];
    ASSERT_EQ(components.size(), 2u);
    const Json& size = components[0]["fields"]["size"];
    EXPECT_EQ(components[0]["type"], "BoxCollider");
    // The navigation box is the collider's box.
    EXPECT_EQ(components[1]["fields"]["size"], size);
    const double area = size[0].get<double>() * size[2].get<double>();
    if (components[1]["type"] == "NavObstacle") {
      wallArea += area;
      EXPECT_EQ(size[1], 2.8);
      EXPECT_EQ(box["position"][1], 1.4);
    } else {
      EXPECT_EQ(components[1]["type"], "NavSurface");
      floorArea += area;
      EXPECT_EQ(box["position"][1], -0.1);
    }
  }
  EXPECT_NEAR(wallArea, 13 * 0.25, 1e-9);  // walls and the window
  EXPECT_NEAR(floorArea, 7 * 0.25, 1e-9);  // the room and the door
}

TEST(MapBuilder, NamedPointsSitWhereTheMapDrawsThem) {
  Folder folder;
  const auto b = build(header("origin 1 1\n") +
                           "legend\n# wall\n. floor\n1 room name=Kamar\n"
                           "j marker name=jam facing=east height=1.9 back=0.25\n"
                           "a area name=zona height=2\n"
                           "K door name=pintu\nL door name=lewat\n"
                           "k place template=kursi facing=south marker=duduk top=0.45\n"
                           "t marker name=titik#\n"
                           "grid\n"
                           "########\n"
                           "#1..j.t#\n"
                           "#aa....K\n"
                           "#aak..t#\n"
                           "###LL###\n"
                           "end\n",
                       folder);
  ASSERT_TRUE(b.output) << testing::PrintToString(b.problems);
  std::map<std::string, levelmap::Marker> byName;
  for (const auto& m : b.output->markers) byName[m.name] = m;
  struct Case {
    const char* name;
    std::array<double, 3> position;
    double yaw;
  };
  // The origin is the corner of cell (1, 1): x grows east by columns, z grows north.
  for (const Case& c : {Case{"jam", {1.75 - 0.25, 1.9, -0.25}, 90},
                        Case{"zona", {0.5, 1.0, -1.0}, 0}, Case{"pintu", {3.25, 0, -0.75}, 90},
                        Case{"lewat", {1.5, 0, -1.75}, 0}, Case{"duduk", {1.25, 0.45, -1.25}, 180},
                        Case{"titik1", {2.75, 0, -0.25}, 0}, Case{"titik2", {2.75, 0, -1.25}, 0}}) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(byName.count(c.name));
    const levelmap::Marker& m = byName[c.name];
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(m.position[static_cast<std::size_t>(i)], c.position[static_cast<std::size_t>(i)],
                  1e-9)
          << i;
    EXPECT_EQ(m.yaw, c.yaw);
  }
  ASSERT_TRUE(byName["zona"].size);
  EXPECT_EQ(*byName["zona"].size, (std::array<double, 3>{1.0, 2.0, 1.0}));
  // The template holds them under "Titik", with their turn and, for areas, their size as scale.
  const Json t = templateOf(*b.output);
  const Json* points = child(t, "Titik");
  ASSERT_NE(points, nullptr);
  EXPECT_EQ((*child(*points, "jam"))["rotation"], Json::parse("[0, 90, 0]"));
  EXPECT_EQ((*child(*points, "zona"))["scale"], Json::parse("[1, 2, 1]"));
  EXPECT_FALSE(child(*points, "titik1")->contains("rotation"));
}

TEST(MapBuilder, PlacesTemplatesByNameWhereTheMapDrawsThem) {
  Folder folder;
  const auto b =
      build(header() +
                "legend\n# wall\n. floor\n1 room name=Kamar\nk place template=kursi facing=east\n"
                "grid\n######\n#1k.k#\n######\nend\n",
            folder);
  ASSERT_TRUE(b.output) << testing::PrintToString(b.problems);
  const Json t = templateOf(*b.output);
  const Json* room = child(t, "Kamar");
  ASSERT_NE(room, nullptr);
  // Two of one name under one parent get numbers, so paths can tell them apart.
  const Json* first = child(*room, "Kursi_1");
  const Json* second = child(*room, "Kursi_2");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ((*first)["position"], Json::parse("[1.25, 0, -0.75]"));
  EXPECT_EQ((*second)["position"], Json::parse("[2.25, 0, -0.75]"));
  EXPECT_EQ((*first)["rotation"], Json::parse("[0, 90, 0]"));
  EXPECT_EQ((*first)["template"], "kursi");
  EXPECT_FALSE(first->contains("components"));
}

TEST(MapBuilder, LongRoomsAreCutIntoChunksWithNumberedMeshes) {
  Folder folder;
  const auto b = build(header("chunk 1\n") +
                           "legend\n# wall\n. floor\n1 room name=Lorong\n"
                           "grid\n######\n#1...#\n######\nend\n",
                       folder);
  ASSERT_TRUE(b.output) << testing::PrintToString(b.problems);
  // Chunks of a metre are two cells of the grid: the room's four cells from column 1 fall into
  // three of them.
  for (const char* f :
       {"models/peta_uji/lorong_lantai_1.obj", "models/peta_uji/lorong_lantai_2.obj",
        "models/peta_uji/lorong_lantai_3.obj", "models/peta_uji/lorong_dinding_3.obj"})
    EXPECT_NE(maptest::file(*b.output, f), nullptr) << f;
  const Json t = templateOf(*b.output);
  const Json* room = child(t, "Lorong");
  ASSERT_NE(room, nullptr);
  EXPECT_EQ((*child(*room, "Lantai_2"))["components"][0]["fields"]["mesh"],
            "peta_uji/lorong_lantai_2");
}

TEST(MapBuilder, MistakesOfTheWholeMapAreNamed) {
  struct Case {
    const char* what;
    std::string legend, grid, expected;
  };
  const std::string base = "# wall\n. floor\n1 room name=Kamar\n2 room name=Dapur\n";
  for (const Case& c : {
           Case{"a floor in no room", base, "####\n#..#\n####\n",
                "uji.map:14:2: this floor (2 cells) is in no room: put a room symbol on it, or "
                "close it off with walls"},
           Case{"two rooms on one floor", base, "####\n#12#\n####\n",
                "uji.map:14:3: the rooms \"Kamar\" (line 14, column 2) and \"Dapur\" share one "
                "floor; a wall or a door "
                "between them is missing"},
           Case{"one room in two places", base, "#####\n#1#1#\n#####\n",
                "uji.map:14:4: the room \"Kamar\" is drawn in two places that do not meet; give "
                "each its own room "
                "symbol, or join them"},
           Case{"a point drawn twice", base + "m marker name=hp\n", "#####\n#1mm#\n#m..#\n#####\n",
                "uji.map:16:2: the point \"hp\" (the symbol \"m\") is drawn here and at line 15, "
                "column 3; give each "
                "place its own symbol, or put # in the name to number them"},
           Case{"a thing that is no rectangle", base + "k place template=kursi\n",
                "####\n#1k#\n#kk#\n####\n",
                "uji.map:15:3: the cells of \"k\" (place) that meet here do not fill a rectangle"},
           Case{"a door in the open", base + "K door name=pintu\n", "#####\n#1K.#\n#...#\n#####\n",
                "uji.map:15:3: cannot tell which way the door \"pintu\" faces (no walls on two "
                "opposite sides); give "
                "it facing="},
           Case{"a template that does not exist", base + "k place template=kurs\n",
                "####\n#1k#\n####\n",
                "uji.map:12:18: no template \"kurs\" in templates/; did you mean \"kursi\"?"},
           Case{"a template with a turn of its own", base + "k place template=miring\n",
                "####\n#1k#\n####\n",
                "uji.map:12:18: the template \"miring\" has a rotation on its root object, which "
                "the map's "
                "placement would replace; build the template around its own origin"},
           Case{"an animation that does not exist", base + "L light animation=kedipp\n",
                "####\n#1L#\n####\n",
                "uji.map:12:19: no animation \"kedipp\" in animation/; did you mean \"kedip\"?"},
       }) {
    SCOPED_TRACE(c.what);
    Folder folder;
    const auto b = build(header() + "legend\n" + c.legend + "grid\n" + c.grid + "end\n", folder);
    EXPECT_FALSE(b.output);
    EXPECT_NE(std::find(b.problems.begin(), b.problems.end(), c.expected), b.problems.end())
        << "got:\n"
        << testing::PrintToString(b.problems);
  }
}

TEST(MapBuilder, MaterialsNameTexturesOfTheFolderAndRoomsNeedTheirMaterials) {
  Folder folder;
  const auto b = build(
      "template peta_uji\nmaterial kayu texture=plank\nfloor kayu\n"
      "legend\n# wall\n1 room name=Kamar\ngrid\n###\n#1#\n###\nend\n",
      folder);
  EXPECT_FALSE(b.output);
  for (const char* expected : {"uji.map:2:10: the material \"kayu\" names the texture \"plank\", "
                               "which is not in textures/; did you mean "
                               "\"planks\"?",
                               "uji.map:6:1: the room \"Kamar\" has no wall material: give it "
                               "wall=NAME, or the map a header line \"wall "
                               "NAME\"",
                               "uji.map:6:1: the room \"Kamar\" has no ceiling material: give it "
                               "ceiling=NAME, or the map a header line "
                               "\"ceiling NAME\""})
    EXPECT_NE(std::find(b.problems.begin(), b.problems.end(), expected), b.problems.end())
        << expected << "\ngot:\n"
        << testing::PrintToString(b.problems);
}

}  // namespace
