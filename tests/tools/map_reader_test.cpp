// Reading map files: every mistake a designer can make is named with its line and column.
#include <gtest/gtest.h>

#include "levelmap_fixture.h"

namespace {

// Reads a text that must not give a map and returns the problems found, each line starting with
// the name "uji.map". The EXPECT does not stop the function, so a text that reads after all still
// returns its lines, and the caller's comparison runs too.
std::vector<std::string> problemsOf(const std::string& text) {
  levelmap::Problems problems("uji.map");
  EXPECT_FALSE(levelmap::readMap(text, "uji.map", problems)) << "the map read without problems";
  return problems.lines();
}

TEST(MapReader, NamesEachMistakeWithItsLineAndColumn) {
  struct Case {
    const char* what;
    std::string text;
    std::string expected;  // one of the problems, whole
  };
  const std::string ok = "template t\nmaterial m\nfloor m\nwall m\nceiling m\n";
  // Columns count from 1 and point at the faulty word, not at its line's start: in "L light
  // color=FFB060" the value begins in column 15. They count characters, not bytes: in the row "#é
  // x" the x is in column 4, though é takes two bytes. What is absent from the whole file, such as
  // the template line or the grid, is named without a line, while a missing "end" is placed one
  // line past the last row.
  for (const Case& c : {
           Case{"an unknown header line", "template t\nheigth 3\ngrid\nend\n",
                "uji.map:2:1: unknown header line \"heigth\"; did you mean \"height\"? (the legend "
                "starts after a "
                "line \"legend\")"},
           Case{"a number that is none", "template t\ncell setengah\ngrid\nend\n",
                "uji.map:2:6: expected a number, not \"setengah\""},
           Case{"no template line", "cell 1\nlegend\n. floor\ngrid\n.\nend\n",
                "uji.map: the header needs a line \"template NAME\": the template the map is "
                "written to"},
           Case{"an unknown kind", ok + "legend\n# wal\ngrid\n#\nend\n",
                "uji.map:7:3: unknown kind \"wal\"; did you mean \"wall\"?; the kinds are area, "
                "door, floor, light, "
                "marker, place, room, void, wall, window"},
           Case{"an unknown setting", ok + "legend\n1 room nama=Kamar\ngrid\n1\nend\n",
                "uji.map:7:8: a room has no setting \"nama\"; did you mean \"name\"?; it takes "
                "name, floor, wall, "
                "ceiling"},
           Case{"a missing setting", ok + "legend\n1 room\ngrid\n1\nend\n",
                "uji.map:7:1: a room needs the setting name="},
           Case{"a colour without its #", ok + "legend\nL light color=FFB060\ngrid\nL\nend\n",
                "uji.map:7:15: expected a colour written #RRGGBB or #RRGGBBAA, not \"FFB060\""},
           Case{"a facing that is no direction",
                ok + "legend\nm marker name=a facing=utara\ngrid\nm\nend\n",
                "uji.map:7:24: expected north, east, south, west or degrees clockwise from north, "
                "not \"utara\""},
           Case{"a material the header lacks", ok + "legend\n# wall material=batu\ngrid\n#\nend\n",
                "uji.map:7:17: no material \"batu\" in the header"},
           Case{"a symbol written twice", ok + "legend\n# wall\n# floor\ngrid\n#\nend\n",
                "uji.map:8:1: the symbol \"#\" is defined twice in the legend"},
           Case{"two characters where the symbol goes", ok + "legend\n## wall\ngrid\n#\nend\n",
                "uji.map:7:1: a legend line starts with one character, then a space and its kind, "
                "not \"##\""},
           Case{"a setting without its value", ok + "legend\n# wall material\ngrid\n#\nend\n",
                "uji.map:7:8: expected a setting written key=value, not \"material\""},
           Case{"a grid symbol the legend lacks, counted in characters",
                ok + "legend\né floor\ngrid\n#é x\nend\n",
                "uji.map:9:4: the symbol \"x\" is not in the legend"},
           Case{"a tab in the grid", ok + "legend\n# wall\ngrid\n#\t#\nend\n",
                "uji.map:9:2: a tab in the grid: use spaces, one per cell"},
           Case{"a grid without its end", ok + "legend\n# wall\ngrid\n###\n",
                "uji.map:10:1: the grid has no \"end\" line after its last row"},
           Case{"no grid at all", ok + "legend\n# wall\n",
                "uji.map: the map has no grid: write a line \"grid\", the rows of the map, then a "
                "line \"end\""},
           Case{"lines after the end", ok + "legend\n# wall\ngrid\n#\nend\nlagi\n",
                "uji.map:11:1: nothing may follow the grid's \"end\" line"},
           Case{"a window whose sill is above its head", "template t\nwindow 2 1\ngrid\nend\n",
                "uji.map:2:8: the sill must lie at 0 or above and below the head"},
       }) {
    SCOPED_TRACE(c.what);
    const std::vector<std::string> problems = problemsOf(c.text);
    // Looks for the expected line among all that were reported, since a text may hold further
    // mistakes: the legend of the é case lacks the "#" of its row as well as the "x".
    EXPECT_NE(std::find(problems.begin(), problems.end(), c.expected), problems.end())
        << "got:\n"
        << testing::PrintToString(problems);
  }
}

TEST(MapReader, GoesOnPastABadLineSoThatOneRunNamesEveryMistake) {
  // The mistakes are spread over the parts of the file: "heigth" and "cell x" in the header, "wal"
  // and "colour" in the legend, "?" in the row. The count is exact, so a reader that stops at the
  // first bad line fails here, and so does one that adds complaints.
  const auto problems = problemsOf(
      "template t\nheigth 3\ncell x\nlegend\n# wal\n. floor colour=red\ngrid\n#.?\nend\n");
  EXPECT_EQ(problems.size(), 6u) << testing::PrintToString(problems);
}

TEST(MapReader, ReadsTheHeaderLegendAndGrid) {
  levelmap::Problems problems("uji.map");
  const auto map = levelmap::readMap(
      "// a comment line\n"
      "template peta\nname Rumah\ncell 1\nheight 3 // ceilings\nceiling none\norigin 2 1.5\n"
      "material m color=#112233 texture=planks tile=2 unlit=yes\nfloor m\nwall m\n"
      "nav radius=0.3 cell=0.1\n"
      "legend\n  # wall\n  é floor material=m\n  . floor\ngrid\n###\n#é\n#\nend\n",
      "uji.map", problems);
  // Stops the test when there is no map, because the lines below dereference it.
  ASSERT_TRUE(map) << testing::PrintToString(problems.lines());
  EXPECT_EQ(map->templateName, "peta");
  EXPECT_EQ(map->rootName, "Rumah");
  EXPECT_EQ(map->cell, 1);
  EXPECT_EQ(map->height, 3);
  EXPECT_FALSE(map->ceiling);
  // The origin is written column first, then row, and may lie within a cell, as 1.5 does.
  EXPECT_EQ(map->originColumn, 2);
  EXPECT_EQ(map->originRow, 1.5);
  const levelmap::Material& m = map->materials.at("m");
  EXPECT_EQ(m.color, "#112233");
  EXPECT_EQ(m.texture, "planks");
  EXPECT_EQ(m.tile, 2);
  EXPECT_TRUE(m.unlit);
  // The result has its own keys and its own order: the text writes radius before cell, yet
  // cellSize comes first here. The comparison is of a list of pairs, so the order counts.
  EXPECT_EQ(map->nav,
            (std::vector<std::pair<std::string, double>>{{"cellSize", 0.1}, {"agentRadius", 0.3}}));
  // Short rows are filled with the void; a two-byte character is one cell.
  EXPECT_EQ(map->columns, 3);
  // The width 3 comes from the longest row, "###". The row count has to hold before grid[1] is
  // indexed below.
  ASSERT_EQ(map->rows(), 3);
  EXPECT_EQ(map->grid[1], (std::vector<std::string>{"#", "é", " "}));
  EXPECT_EQ(map->at(1, 1)->get("material"), "m");
  // The last row is only "#", so its third cell is filling and has no legend entry. Users of at()
  // must expect a null pointer for such cells.
  EXPECT_EQ(map->at(2, 2), nullptr);
  EXPECT_EQ(map->placeOf(1, 1).line, 18);
}

}  // namespace
