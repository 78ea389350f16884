// A level map as its text file describes it: the header's measures and materials, the legend of
// symbols, and the grid. docs/level-maps.md is the designer's guide to the file.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace levelmap {

// A place in a map file: line and column (in characters, not bytes) from 1.
struct Place {
  int line = 0;
  int column = 0;
};

// Every problem of a map file, each with its place; reading goes on past a bad line so that one
// run names them all.
class Problems {
 public:
  explicit Problems(std::string file) : file_(std::move(file)) {}
  void add(Place at, const std::string& message);
  // A problem of the whole file, with no line.
  void add(const std::string& message);
  bool empty() const { return lines_.empty(); }
  // "maps/rumah.map:12:5: message", in the order found.
  const std::vector<std::string>& lines() const { return lines_; }
  const std::string& file() const { return file_; }

 private:
  std::string file_;
  std::vector<std::string> lines_;
};

// How a surface looks; written into the mesh renderers that draw it.
struct Material {
  std::string name;
  std::string color = "#FFFFFF";
  std::string texture;   // a texture of the resource folder, "" for none
  double tile = 1;       // metres per repeat of the texture
  std::string emission;  // "" for none
  bool unlit = false;
  Place at;
};

enum class Kind { Void, Wall, Floor, Door, Window, Room, Marker, Area, Light, Place };

// The kind's word in a legend line ("wall", "marker", ...).
const char* kindName(Kind kind);

struct Attribute {
  std::string value;
  Place at;     // of the value
  Place keyAt;  // of the key
};

// One legend line: a symbol, what it stands for, and its settings.
struct Symbol {
  std::string text;  // the symbol as written (one character, UTF-8)
  Kind kind = Kind::Void;
  std::map<std::string, Attribute> attributes;
  Place at;

  const Attribute* find(const std::string& key) const;
  // The attribute's text, or `fallback` when it is not given.
  std::string get(const std::string& key, const std::string& fallback = {}) const;
};

struct LevelMap {
  std::string file;          // as given to the reader, for messages and generated comments
  std::string templateName;  // templates/NAME.json and the mesh folder models/NAME/
  std::string rootName;      // the root object's name
  double cell = 0.5;         // metres per character
  double height = 2.8;       // floor to ceiling (walls' height when there is no ceiling)
  bool ceiling = true;
  double doorHeight = 2.1;
  double sill = 0.9, head = 2.0;  // window opening
  double chunk = 8;               // metres per side of a mesh chunk
  double originColumn = 0, originRow = 0;
  std::string floorMaterial, wallMaterial, ceilingMaterial;  // defaults of rooms
  std::map<std::string, Material> materials;
  // NavMeshSettings fields the map sets ("agentRadius" ...), by field name.
  std::vector<std::pair<std::string, double>> nav;

  std::map<std::string, Symbol> legend;  // by symbol text
  // The grid: one entry per character, rows top (north) to bottom; every row has `columns`
  // entries (short rows are filled with spaces).
  std::vector<std::vector<std::string>> grid;
  int columns = 0;
  int firstGridLine = 0;  // the file line of grid row 0

  int rows() const { return static_cast<int>(grid.size()); }
  // The place in the file of grid cell (column, row).
  Place placeOf(int column, int row) const { return {firstGridLine + row, column + 1}; }
  // The symbol of a cell; nullptr for spaces, cells outside the grid, and the void.
  const Symbol* at(int column, int row) const;
};

// Reads a map from its text. `file` names it in messages. Returns nullopt when the file has
// problems (all of them in `problems`).
std::optional<LevelMap> readMap(const std::string& text, const std::string& file,
                                Problems& problems);

}  // namespace levelmap
