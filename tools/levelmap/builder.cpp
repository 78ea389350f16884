// From the grid to objects and meshes.
//
// Every cell is a column of space from the floor (y = 0) to the ceiling: walls fill it, doors fill
// it above the opening, windows below the sill and above the head, the rest is open. Where a
// filled part of one cell meets an open part of its neighbour, a wall face is drawn, facing the
// neighbour and belonging to the neighbour's room. Open cells get a floor and a ceiling. Faces are
// grouped by room, surface, material and chunk; each group is one mesh file and one object.
// Colliders and navigation geometry are boxes over the grid's cells: walls and windows as solid
// boxes that agents keep clear of, open cells as the floor they walk on.
#include "tools/levelmap/builder.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <set>
#include <tuple>

#include "engine/data/json_file.h"
#include "engine/data/json_value.h"
#include "engine/reflect/type.h"

namespace levelmap {
namespace {

using engine::data::Json;
using Vec3 = std::array<double, 3>;

std::string inQuotes(const std::string& s) { return "\"" + s + "\""; }

// Gives the tail of a message, or nothing when no candidate is near enough, so callers can append
// it without a test.
std::string hint(const std::string& name, const std::vector<std::string>& candidates) {
  const std::string near = engine::reflect::nearestName(name, candidates);
  return near.empty() ? std::string() : "; did you mean " + inQuotes(near) + "?";
}

// Generated files must come out the same on every machine: numbers are rounded to a tenth of a
// millimetre and written in their shortest form.
double rounded(double v) {
  // Four decimals: 1.23456 becomes 1.2346.
  double r = std::round(v * 1e4) / 1e4;
  return r == 0 ? 0 : r;  // no "-0"
}

Json number(double v) {
  const double r = rounded(v);
  // Whole numbers are written without a decimal point, so 3.0 comes out as 3. The limit keeps the
  // conversion to an integer well inside its range.
  if (r == std::floor(r) && std::abs(r) < 1e9) return Json(static_cast<long long>(r));
  return Json(r);
}

Json vec(const Vec3& v) { return Json::array({number(v[0]), number(v[1]), number(v[2])}); }

std::string text(double v) { return fmt::format("{}", rounded(v)); }

// The open cells that make up a room's floor. A door is neither roomy nor solid: it ends a room in
// findRooms but leaves a way through in solidsObject.
bool roomy(Kind k) {
  return k == Kind::Floor || k == Kind::Room || k == Kind::Marker || k == Kind::Area ||
         k == Kind::Light || k == Kind::Place;
}
bool solid(Kind k) { return k == Kind::Wall || k == Kind::Window; }
// Kinds whose adjoining cells form one thing, such as a window three cells wide. Walls, plain
// floor and room symbols are handled cell by cell instead.
bool hasRuns(Kind k) {
  return k == Kind::Marker || k == Kind::Area || k == Kind::Light || k == Kind::Place ||
         k == Kind::Door || k == Kind::Window;
}

// Degrees from north, which is +Z, with east at 90 being +X. Anything but the four names or an
// empty text must be a number, because std::stod throws otherwise.
double yawOf(const std::string& facing) {
  if (facing == "north" || facing.empty()) return 0;
  if (facing == "east") return 90;
  if (facing == "south") return 180;
  if (facing == "west") return 270;
  return std::stod(facing);
}

// Lower-case ASCII letters and digits, everything else an underscore: a name fit for a file.
std::string fileName(const std::string& name) {
  std::string out;
  // The unsigned type matters, as std::isalnum must not be given a negative value. A run of other
  // characters gives one underscore, and those at the ends are cut: "Kamar #2!" becomes "kamar_2".
  for (unsigned char c : name) {
    if (std::isalnum(c) && c < 128)
      out += static_cast<char>(std::tolower(c));
    else if (out.empty() || out.back() != '_')
      out += '_';
  }
  while (!out.empty() && out.back() == '_') out.pop_back();
  while (!out.empty() && out.front() == '_') out.erase(out.begin());
  return out.empty() ? "x" : out;
}

// The values take part in the ordering of GroupKey, so each room's floors come before its walls
// and ceilings in the output.
enum Surface { FloorSurface = 0, WallSurface = 1, CeilingSurface = 2 };
const char* surfaceName(int s) {
  return s == FloorSurface ? "Lantai" : s == WallSurface ? "Dinding" : "Plafon";
}

struct Room {
  std::string name;
  // Points into the map, which has to outlive the build.
  const Symbol* symbol = nullptr;
  std::string floor, wall, ceiling;  // material names
};

// A rectangle of cells, inclusive.
struct Rect {
  // Both ends belong to the rectangle, hence the + 1: columns 3 to 5 are three wide. Positions use
  // c1 + 1 and r1 + 1 for the far edges.
  int c0 = 0, r0 = 0, c1 = 0, r1 = 0;
  int width() const { return c1 - c0 + 1; }
  int depth() const { return r1 - r0 + 1; }
};

// The connected cells of one symbol.
struct Run {
  const Symbol* symbol = nullptr;
  Rect box;
  // Compared with the area of the box to find shapes that are not full rectangles.
  int count = 0;
  int index = 0;  // 1-based among the runs of its symbol, in reading order
  // The room of the run's first cell in reading order; for doors and windows that is the home room
  // given by assignHomes.
  int room = -1;
};

struct Quad {
  // After addQuad these run counter-clockwise as seen from the side the normal points to.
  std::array<Vec3, 4> corners;
  std::array<std::array<double, 2>, 4> uv;
  int normal = 0;  // into normals()
};

// The order must match the enum Normal below, whose values index this table and, plus one, are the
// normal numbers in the mesh files.
const std::array<Vec3, 6>& normals() {
  static const std::array<Vec3, 6> n = {
      {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}}};
  return n;
}
enum Normal { PlusZ = 0, MinusZ, PlusX, MinusX, PlusY, MinusY };

struct GroupKey {
  int room = 0;
  int surface = 0;
  std::string material;
  int chunkX = 0, chunkZ = 0;
  // Row before column, so chunks are numbered in reading order. This order also fixes the order of
  // mesh objects and files, which keeps the output the same from run to run.
  auto tie() const { return std::tie(room, surface, material, chunkZ, chunkX); }
  bool operator<(const GroupKey& o) const { return tie() < o.tie(); }
};

// Holds the state of one build and serves a single run(). findRooms gives open cells their rooms,
// assignHomes extends this to walls, doors and windows, findRuns gathers symbols into things, and
// buildFaces fills groups_. The object functions then only read these tables, so the order of the
// steps matters. The map, the resources and the problem list are held by reference and must
// outlive it.
class Builder {
 public:
  Builder(const LevelMap& map, const engine::Resources& resources, Problems& problems)
      : m_(map),
        res_(resources),
        problems_(problems),
        start_(problems.lines().size()),
        cols_(map.columns),
        rows_(map.rows()) {}

  // A step reports all it finds before the build stops, so the map's author sees several mistakes
  // at once. The stops stand where the next step depends on clean data: without rooms there are no
  // homes, and without homes the runs and faces have no owner.
  std::optional<Output> run() {
    checkResources();
    findRooms();
    if (failed()) return std::nullopt;
    assignHomes();
    findRuns();
    if (failed()) return std::nullopt;
    buildFaces();
    Output out;
    out.meshFolder = "models/" + m_.templateName;
    Json root = Json::object();
    root["name"] = m_.rootName;
    // The component is written only when the map sets navigation values.
    if (!m_.nav.empty()) {
      Json fields = Json::object();
      for (const auto& [k, v] : m_.nav) fields[k] = number(v);
      root["components"] = Json::array({{{"type", "NavMeshSettings"}, {"fields", fields}}});
    }
    Json children = Json::array();
    // Rooms come in the reading order of their first cells. roomObject also adds the mesh files to
    // out, and may report a clash of file names, which is why failed() is asked once more below.
    for (std::size_t i = 0; i < rooms_.size(); ++i)
      children.push_back(roomObject(static_cast<int>(i), out));
    children.push_back(solidsObject());
    children.push_back(markersObject(out));
    root["children"] = std::move(children);
    if (failed()) return std::nullopt;
    // Runs on the finished tree, since a name's number depends on all the siblings it shares the
    // name with.
    uniqueNames(root);
    // Put in front of the mesh files, which were collected while the tree was being built.
    out.files.insert(out.files.begin(), {"templates/" + m_.templateName + ".json",
                                         engine::data::jsonText(root, 100) + "\n"});
    return out;
  }

 private:
  const LevelMap& m_;
  const engine::Resources& res_;
  Problems& problems_;
  std::size_t start_;  // problems found before this build
  int cols_, rows_;
  std::vector<Room> rooms_;
  std::vector<int> room_;  // per cell: its room (open cells) or home room (filled ones), -1 none
  std::vector<Run> runs_;
  // A sorted map, so faces are written in an order that does not depend on how they were found.
  std::map<GroupKey, std::vector<Quad>> groups_;

  // Compares with the count at the start, so problems reported before this build do not stop it.
  bool failed() const { return problems_.lines().size() != start_; }
  // Cells are numbered row by row. There is no range check, so neighbours are tested with at() or
  // kindAt() first: column -1 would give the last cell of the row above.
  int index(int c, int r) const { return r * cols_ + c; }
  const Symbol* at(int c, int r) const { return m_.at(c, r); }
  Kind kindAt(int c, int r) const {
    const Symbol* s = at(c, r);
    // A cell without a symbol counts as Void, which is where the searches below stop.
    return s ? s->kind : Kind::Void;
  }
  // The position of a grid line and not of a cell's centre: x(c) is the left edge of column c and
  // x(c + 1) its right edge. With cells of 0.5 m and the origin at column 4, column 6 starts at 1
  // m.
  double x(double c) const { return (c - m_.originColumn) * m_.cell; }
  // Turned round because rows are counted downwards on the map while +Z points north, to its top.
  // z(r) is the northern edge of row r.
  double z(double r) const { return (m_.originRow - r) * m_.cell; }
  Place placeOf(int cell) const { return m_.placeOf(cell % cols_, cell / cols_); }
  std::string where(int cell) const {
    Place p = placeOf(cell);
    return "line " + std::to_string(p.line) + ", column " + std::to_string(p.column);
  }

  // The symbol's own setting wins over the map's. The same holds for the next two, and std::stod
  // needs the setting to be a number.
  double sillOf(const Symbol& s) const {
    return s.find("sill") ? std::stod(s.get("sill")) : m_.sill;
  }
  double headOf(const Symbol& s) const {
    return s.find("head") ? std::stod(s.get("head")) : m_.head;
  }
  double doorHeightOf(const Symbol& s) const {
    return s.find("height") ? std::stod(s.get("height")) : m_.doorHeight;
  }

  // The heights a cell fills, as [from, to] spans.
  std::vector<std::pair<double, double>> filled(int c, int r) const {
    const Symbol* s = at(c, r);
    if (!s) return {};
    const double h = m_.height;
    switch (s->kind) {
      case Kind::Wall:
        return {{0, h}};
      case Kind::Window:
        // With a sill at 0.9 m, a head at 2.1 m and walls of 3 m, the window fills 0 to 0.9 and
        // 2.1 to 3.
        return {{0, sillOf(*s)}, {headOf(*s), h}};
      case Kind::Door:
        // A door of 2.1 m under walls of 3 m fills 2.1 to 3. A door as high as the walls gives a
        // span of no height, which buildFaces drops.
        return {{std::min(doorHeightOf(*s), h), h}};
      default:
        return {};
    }
  }

  // ---- checks against the resource folder --------------------------------------------------

  void checkResources() {
    // Used only for the suggestions in the messages; the test itself asks for each file by name.
    const std::vector<std::string> textures = res_.list("textures", ".png");
    for (const auto& [name, mat] : m_.materials) {
      // A material may do with a colour alone.
      if (mat.texture.empty()) continue;
      if (!res_.exists("textures/" + mat.texture + ".png") &&
          !res_.exists("textures/" + mat.texture + ".jpg"))
        problems_.add(mat.at, "the material " + inQuotes(name) + " names the texture " +
                                  inQuotes(mat.texture) + ", which is not in textures/" +
                                  hint(mat.texture, textures));
    }
    for (const auto& [text, s] : m_.legend) {
      // The pane must have some height, so sill and head may not be equal, whereas the head may
      // touch the top of the walls.
      if (s.kind == Kind::Window && !(sillOf(s) < headOf(s) && headOf(s) <= m_.height))
        problems_.add(s.at, "the window " + inQuotes(text) +
                                " needs its sill below its head and its head at most " +
                                "the walls' height (" + fmt::format("{}", m_.height) + " m)");
      if (s.kind == Kind::Door && doorHeightOf(s) > m_.height)
        problems_.add(s.at, "the door " + inQuotes(text) + " is higher than the walls (" +
                                fmt::format("{}", m_.height) + " m)");
      // Called for its effect: the template is loaded into templates_ and any fault reported here,
      // so that roomObject later finds it ready.
      if (s.kind == Kind::Place) templateJson(s.get("template"), s.find("template")->at);
      if (s.kind == Kind::Light && s.find("fixture"))
        templateJson(s.get("fixture"), s.find("fixture")->at);
      if (s.kind == Kind::Light && s.find("animation")) {
        const std::string& name = s.get("animation");
        if (!res_.exists("animation/" + name + ".json"))
          problems_.add(s.find("animation")->at, "no animation " + inQuotes(name) +
                                                     " in animation/" +
                                                     hint(name, res_.list("animation")));
      }
    }
  }

  // An entry that holds nullopt is a template already tried and found unusable.
  std::map<std::string, std::optional<Json>> templates_;

  // A template's root object, read once; nullopt (reported) when it cannot be used.
  const std::optional<Json>& templateJson(const std::string& name, Place at) {
    // A second request for a name returns here, so a bad template is reported once however many
    // symbols use it.
    if (auto it = templates_.find(name); it != templates_.end()) return it->second;
    // The reference stays valid when other templates are added, as std::map does not move its
    // elements. Each early return leaves the slot empty, which records the failure.
    std::optional<Json>& slot = templates_[name];
    const std::string file = "templates/" + name + ".json";
    std::optional<std::string> content = res_.readFile(file);
    if (!content) {
      problems_.add(at, "no template " + inQuotes(name) + " in templates/" +
                            hint(name, res_.list("templates")));
      return slot;
    }
    std::vector<std::string> issues;
    std::optional<Json> json = engine::data::parseJsonText(*content, issues);
    // The name is required because a placement without a name of its own takes the template's.
    if (!json || !json->is_object() || !json->contains("name") || !(*json)["name"].is_string()) {
      problems_.add(at, "the template " + inQuotes(name) + " (" + file +
                            ") is not an object with a name; lamplight --validate says why");
      return slot;
    }
    for (const char* key : {"position", "rotation"})
      if (json->contains(key)) {
        problems_.add(
            at,
            "the template " + inQuotes(name) + " has a " + key +
                " on its root object, which the map's placement would replace; build the template "
                "around its own origin");
        return slot;
      }
    slot = std::move(json);
    return slot;
  }

  // ---- rooms -------------------------------------------------------------------------------

  void findRooms() {
    room_.assign(static_cast<std::size_t>(cols_ * rows_), -1);
    // Kept apart from room_ because a region is marked as visited even when it turns out to have
    // no valid room.
    std::vector<int> region(room_.size(), -1);
    std::map<const Symbol*, int> firstRegionOfSymbol;
    int regions = 0;
    for (int r = 0; r < rows_; ++r)
      for (int c = 0; c < cols_; ++c) {
        if (!roomy(kindAt(c, r)) || region[index(c, r)] >= 0) continue;
        const int id = regions++;
        std::vector<int> cells = flood(c, r, region, id);
        // The room symbols of this region.
        const Symbol* label = nullptr;
        int labelCell = -1;
        bool clash = false;
        // The cells are in reading order, so label is the first room symbol on this floor. The
        // same symbol may be repeated; a different one is a clash, reported once per floor.
        for (int cell : cells) {
          const Symbol* s = at(cell % cols_, cell / cols_);
          if (s->kind != Kind::Room) continue;
          if (!label) {
            label = s;
            labelCell = cell;
          } else if (s != label && !clash) {
            clash = true;
            problems_.add(placeOf(cell),
                          "the rooms " + inQuotes(label->get("name")) + " (" + where(labelCell) +
                              ") and " + inQuotes(s->get("name")) +
                              " share one floor; a wall or a door between them is missing");
          }
        }
        if (!label) {
          problems_.add(
              placeOf(cells.front()),
              "this floor (" + std::to_string(cells.size()) +
                  " cells) is in no room: put a room symbol on it, or close it off with walls");
          continue;
        }
        if (clash) continue;
        // One symbol may label only one connected floor. Two regions with the same symbol would
        // otherwise become two rooms of the same name.
        if (auto seen = firstRegionOfSymbol.find(label); seen != firstRegionOfSymbol.end()) {
          problems_.add(placeOf(labelCell),
                        "the room " + inQuotes(label->get("name")) +
                            " is drawn in two places that do not meet; give each its own room "
                            "symbol, or join them");
          continue;
        }
        firstRegionOfSymbol[label] = id;
        // Taken before the push, so it is the index the new room gets.
        const int roomIndex = static_cast<int>(rooms_.size());
        rooms_.push_back(makeRoom(*label));
        for (int cell : cells) room_[static_cast<std::size_t>(cell)] = roomIndex;
      }
    std::map<std::string, const Room*> byName;
    // The map keeps pointers into rooms_, which no longer grows at this point.
    for (const Room& room : rooms_) {
      auto [it, fresh] = byName.emplace(room.name, &room);
      if (!fresh)
        problems_.add(room.symbol->at, "two rooms are named " + inQuotes(room.name) +
                                           "; room names are object names "
                                           "and must differ");
    }
  }

  // Marks and returns the open cells connected to the given one through their sides; cells that
  // touch at a corner are not connected.
  std::vector<int> flood(int c, int r, std::vector<int>& region, int id) {
    std::vector<int> cells;
    std::deque<int> queue{index(c, r)};
    region[static_cast<std::size_t>(index(c, r))] = id;
    while (!queue.empty()) {
      const int cell = queue.front();
      queue.pop_front();
      cells.push_back(cell);
      const int cc = cell % cols_, rr = cell / cols_;
      for (auto [dc, dr] : {std::pair{0, -1}, {-1, 0}, {1, 0}, {0, 1}}) {
        const int nc = cc + dc, nr = rr + dr;
        if (!roomy(kindAt(nc, nr))) continue;
        int& seen = region[static_cast<std::size_t>(index(nc, nr))];
        if (seen >= 0) continue;
        // Marked when queued and not when taken out, so no cell enters the queue twice.
        seen = id;
        queue.push_back(index(nc, nr));
      }
    }
    // The search finds cells by distance; sorting puts them in reading order, which the messages
    // and the choice of the label rely on.
    std::sort(cells.begin(), cells.end());
    return cells;
  }

  Room makeRoom(const Symbol& s) {
    Room room;
    room.name = s.get("name");
    room.symbol = &s;
    // The room symbol's setting first, then the map's default. If both are empty, need() reports
    // it.
    room.floor = s.get("floor", m_.floorMaterial);
    room.wall = s.get("wall", m_.wallMaterial);
    room.ceiling = s.get("ceiling", m_.ceilingMaterial);
    auto need = [&](const std::string& material, const char* what) {
      if (material.empty())
        problems_.add(s.at, "the room " + inQuotes(room.name) + " has no " + what +
                                " material: give it " + what +
                                "=NAME, or the map a header line \"" + what + " NAME\"");
    };
    need(room.floor, "floor");
    need(room.wall, "wall");
    // A map without ceilings draws none, so it needs no material for them.
    if (m_.ceiling) need(room.ceiling, "ceiling");
    return room;
  }

  // Doors, windows and walls belong to the room nearest to them (the first to reach them, rooms
  // in reading order): their faces and floors are drawn with that room.
  void assignHomes() {
    std::deque<int> queue;
    // All room cells start in the queue together, so the search spreads from every room at the
    // same pace and the nearest one wins. On a tie the cell queued first decides: a single wall
    // cell between open cells 4 and 6, with walls above and below, goes to the room of cell 4.
    for (int cell = 0; cell < cols_ * rows_; ++cell)
      if (room_[static_cast<std::size_t>(cell)] >= 0) queue.push_back(cell);
    while (!queue.empty()) {
      const int cell = queue.front();
      queue.pop_front();
      const int cc = cell % cols_, rr = cell / cols_;
      for (auto [dc, dr] : {std::pair{0, -1}, {-1, 0}, {1, 0}, {0, 1}}) {
        const int nc = cc + dc, nr = rr + dr;
        // Void does not pass the search on. Cells that no room reaches keep -1, and buildFaces
        // leaves them out.
        if (kindAt(nc, nr) == Kind::Void) continue;
        int& home = room_[static_cast<std::size_t>(index(nc, nr))];
        if (home >= 0) continue;
        home = room_[static_cast<std::size_t>(cell)];
        queue.push_back(index(nc, nr));
      }
    }
  }

  // ---- runs of one symbol ------------------------------------------------------------------

  void findRuns() {
    std::vector<bool> seen(room_.size(), false);
    // Numbers are given per symbol, so each symbol's runs start at 1.
    std::map<const Symbol*, int> counts;
    for (int r = 0; r < rows_; ++r)
      for (int c = 0; c < cols_; ++c) {
        const Symbol* s = at(c, r);
        if (!s || !hasRuns(s->kind) || seen[static_cast<std::size_t>(index(c, r))]) continue;
        Run run;
        run.symbol = s;
        run.box = {c, r, c, r};
        std::deque<int> queue{index(c, r)};
        seen[static_cast<std::size_t>(index(c, r))] = true;
        while (!queue.empty()) {
          const int cell = queue.front();
          queue.pop_front();
          ++run.count;
          const int cc = cell % cols_, rr = cell / cols_;
          run.box.c0 = std::min(run.box.c0, cc);
          run.box.c1 = std::max(run.box.c1, cc);
          run.box.r0 = std::min(run.box.r0, rr);
          run.box.r1 = std::max(run.box.r1, rr);
          for (auto [dc, dr] : {std::pair{0, -1}, {-1, 0}, {1, 0}, {0, 1}}) {
            const int nc = cc + dc, nr = rr + dr;
            // Compares the symbol and not the kind, so two different lights side by side stay two
            // runs. The test of at() comes first because index() must not be used outside the
            // grid.
            if (at(nc, nr) != s || seen[static_cast<std::size_t>(index(nc, nr))]) continue;
            seen[static_cast<std::size_t>(index(nc, nr))] = true;
            queue.push_back(index(nc, nr));
          }
        }
        run.index = ++counts[s];
        run.room = room_[static_cast<std::size_t>(index(c, r))];
        // An L of three cells has a box of two by two, and 3 is not 4. Everything made from a run
        // uses its box, so a gap would be filled without notice.
        if (run.count != run.box.width() * run.box.depth())
          problems_.add(m_.placeOf(c, r), "the cells of " + inQuotes(s->text) + " (" +
                                              kindName(s->kind) +
                                              ") that meet here do not fill a rectangle");
        runs_.push_back(run);
      }
    // A point's name without "#" belongs to one place only: references will name it.
    std::map<const Symbol*, const Run*> first;
    // The pointers kept in first stay valid because runs_ is complete by now.
    for (const Run& run : runs_) {
      const Symbol& s = *run.symbol;
      const char* key = pointKey(s);
      if (!key || s.get(key).find('#') != std::string::npos) continue;
      if (auto it = first.find(&s); it != first.end()) {
        // Only the second place is reported, so a symbol drawn five times gives one message.
        if (run.index == 2)
          problems_.add(
              m_.placeOf(run.box.c0, run.box.r0),
              "the point " + inQuotes(s.get(key)) + " (the symbol " + inQuotes(s.text) +
                  ") is drawn here and at " + where(index(it->second->box.c0, it->second->box.r0)) +
                  "; give each place its own symbol, or put # in the name to number them");
      } else {
        first[&s] = &run;
      }
    }
    // Called for its message alone. An unclear door ends the build here, before markersObject asks
    // for the angle.
    for (const Run& run : runs_)
      if (run.symbol->kind == Kind::Door && run.symbol->find("name")) doorYaw(run);
  }

  // The setting that names the point a symbol makes under "Titik", or nullptr when it makes none.
  static const char* pointKey(const Symbol& s) {
    // Doors make a point only when they are named. Placed templates need a marker setting, as
    // their name setting names the instance.
    if (s.kind == Kind::Marker || s.kind == Kind::Area || (s.kind == Kind::Door && s.find("name")))
      return "name";
    if (s.kind == Kind::Place && s.find("marker")) return "marker";
    return nullptr;
  }

  static double numberOr(const Symbol& s, const std::string& key, double fallback) {
    return s.find(key) ? std::stod(s.get(key)) : fallback;
  }

  // "lauk#" with the run's number; names without "#" as they are.
  static std::string nameOf(const Run& run, const std::string& fallback,
                            const std::string& key = "name") {
    std::string name = run.symbol->get(key, fallback);
    // Only the first # is replaced: the third run of "lauk#" is called "lauk3".
    if (auto hash = name.find('#'); hash != std::string::npos)
      name.replace(hash, 1, std::to_string(run.index));
    return name;
  }

  // The middle between the outer edges. With cells of 0.5 m and the origin at column 0, columns 2
  // to 3 reach from 1 m to 2 m and the centre is at 1.5 m.
  Vec3 centre(const Rect& b, double y) const {
    return {(x(b.c0) + x(b.c1 + 1)) / 2, y, (z(b.r0) + z(b.r1 + 1)) / 2};
  }

  // A door's marker faces through the opening: its X axis runs along the opening.
  std::optional<double> doorYaw(const Run& run) const {
    const Symbol& s = *run.symbol;
    if (s.find("facing")) return yawOf(s.get("facing"));
    const Rect& b = run.box;
    // The longer side is taken as the opening's width: three columns by one row gives 0, one
    // column by three rows gives 90.
    if (b.width() > b.depth()) return 0.0;
    if (b.depth() > b.width()) return 90.0;
    // A square door has no longer side, so the walls beside it decide. Walls to its left and right
    // mean the opening runs along X. Windows count as walls here.
    if (solid(kindAt(b.c0 - 1, b.r0)) && solid(kindAt(b.c1 + 1, b.r0))) return 0.0;
    if (solid(kindAt(b.c0, b.r0 - 1)) && solid(kindAt(b.c0, b.r1 + 1))) return 90.0;
    problems_.add(m_.placeOf(b.c0, b.r0),
                  "cannot tell which way the door " + inQuotes(s.get("name")) +
                      " faces (no walls on two opposite sides); give it facing=");
    return std::nullopt;
  }

  // ---- faces -------------------------------------------------------------------------------

  GroupKey groupOf(int room, int surface, const std::string& material, int c, int r) const {
    // The chunk size in whole cells, at least one so that the divisions below cannot be by zero.
    // Chunks of 10 m and cells of 0.5 m give 20 cells, and column 45 falls in chunk 2.
    const int cells = std::max(1, static_cast<int>(std::lround(m_.chunk / m_.cell)));
    return {room, surface, material, c / cells, r / cells};
  }

  const Material& material(const std::string& name) const { return m_.materials.at(name); }

  // The wall material of a filled cell's face towards a room: the wall symbol's own, else the
  // room's.
  std::string wallMaterial(const Symbol& s, int room) const {
    // Only a wall symbol can bring its own material. The parts above doors and around windows use
    // the room's.
    return s.kind == Kind::Wall && s.find("material") ? s.get("material")
                                                      : rooms_[static_cast<std::size_t>(room)].wall;
  }

  // Callers may give the corners in either direction, as long as they go round the quad. The
  // direction is corrected here, and the texture coordinates follow from the corners' positions.
  void addQuad(const GroupKey& key, std::array<Vec3, 4> corners, int normal) {
    const Vec3& n = normals()[static_cast<std::size_t>(normal)];
    // Counter-clockwise seen from the side the normal points to.
    const Vec3 a = corners[0], b = corners[1], c = corners[2];
    const Vec3 e1{b[0] - a[0], b[1] - a[1], b[2] - a[2]}, e2{c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    const Vec3 cross{e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                     e1[0] * e2[1] - e1[1] * e2[0]};
    // The cross product points to the side from which the corners run counter-clockwise. The flat
    // quads of buildFaces point up as given, so floors stay as they are and ceilings are reversed.
    if (cross[0] * n[0] + cross[1] * n[1] + cross[2] * n[2] < 0)
      std::reverse(corners.begin(), corners.end());
    const double tile = material(key.material).tile;
    Quad q;
    q.corners = corners;
    q.normal = normal;
    // Computed from world positions and not from the quad's own corner, so the pattern runs on
    // across merged strips and chunk borders. With a tile of 2 m, a corner at x = 3 gets 1.5. This
    // comes after the reversal, so each corner keeps its own coordinates.
    for (std::size_t i = 0; i < 4; ++i) {
      const Vec3& p = corners[i];
      if (normal == PlusY || normal == MinusY)
        q.uv[i] = {p[0] / tile, -p[2] / tile};
      else if (normal == PlusZ || normal == MinusZ)
        q.uv[i] = {p[0] / tile, p[1] / tile};
      else
        q.uv[i] = {p[2] / tile, p[1] / tile};
    }
    groups_[key].push_back(q);
  }

  // Wall faces along one line of the grid, merged where neighbours match.
  struct StripKey {
    GroupKey group;
    // The line is a row edge for faces along Z and a column edge for faces along X; the set stored
    // under the key holds the cells along it.
    int normal, line;
    double y0, y1;
    // Heights are compared exactly, so only faces with the very same span are merged.
    bool operator<(const StripKey& o) const {
      return std::tie(group, normal, line, y0, y1) <
             std::tie(o.group, o.normal, o.line, o.y0, o.y1);
    }
  };
  // Horizontal faces at one height, merged into rectangles.
  struct FlatKey {
    GroupKey group;
    int normal;
    double y;
    bool operator<(const FlatKey& o) const {
      return std::tie(group, normal, y) < std::tie(o.group, o.normal, o.y);
    }
  };

  // Works in two passes. The first sorts cells into strips and flats, keyed by everything that
  // must agree for two faces to become one; the second joins neighbouring cells of each key into
  // larger quads and hands them to addQuad.
  void buildFaces() {
    std::map<StripKey, std::set<int>> strips;
    std::map<FlatKey, std::set<int>> flats;
    const double h = m_.height;
    for (int r = 0; r < rows_; ++r)
      for (int c = 0; c < cols_; ++c) {
        const Symbol* s = at(c, r);
        if (!s) continue;
        const int home = room_[static_cast<std::size_t>(index(c, r))];
        // No room reaches this cell, so its faces would have no owner.
        if (home < 0) continue;
        const Room& room = rooms_[static_cast<std::size_t>(home)];
        // Floors and ceilings of open cells; the horizontal faces of openings.
        if (roomy(s->kind) || s->kind == Kind::Door)
          flats[{groupOf(home, FloorSurface,
                         s->kind == Kind::Floor && s->find("material") ? s->get("material")
                                                                       : room.floor,
                         c, r),
                 PlusY, 0}]
              .insert(index(c, r));
        // Doors get a floor but no ceiling: the underside of the part above them, added below,
        // takes its place.
        if (roomy(s->kind) && m_.ceiling)
          flats[{groupOf(home, CeilingSurface, room.ceiling, c, r), MinusY, h}].insert(index(c, r));
        const std::string wall = wallMaterial(*s, home);
        // A door as high as the walls leaves nothing above it, so there is no underside to draw.
        if (s->kind == Kind::Door && doorHeightOf(*s) < h)
          flats[{groupOf(home, WallSurface, wall, c, r), MinusY, doorHeightOf(*s)}].insert(
              index(c, r));
        // The top of the part below the sill and the underside of the part above the head. With
        // the sill at 0 there is no lower part.
        if (s->kind == Kind::Window) {
          if (sillOf(*s) > 0)
            flats[{groupOf(home, WallSurface, wall, c, r), PlusY, sillOf(*s)}].insert(index(c, r));
          flats[{groupOf(home, WallSurface, wall, c, r), MinusY, headOf(*s)}].insert(index(c, r));
        }
        // Without ceilings the walls can be seen from above, so their tops are closed.
        if (!m_.ceiling && (solid(s->kind) || s->kind == Kind::Door))
          flats[{groupOf(home, WallSurface, wall, c, r), PlusY, h}].insert(index(c, r));
        // Wall faces towards each open neighbour.
        const auto mine = filled(c, r);
        // Open cells draw no upright faces; the filled cells next to them do that from their side.
        if (mine.empty()) continue;
        // The step to the neighbour, the normal pointing at it, the grid line between the two
        // cells, and the cell's place along that line.
        struct Side {
          int dc, dr, normal, line, along;
        };
        // The row above lies further north, so its face points to +Z and sits on line r; the row
        // below is met at line r + 1.
        for (Side side : {Side{0, -1, PlusZ, r, c}, Side{0, 1, MinusZ, r + 1, c},
                          Side{1, 0, PlusX, c + 1, r}, Side{-1, 0, MinusX, c, r}}) {
          const int nc = c + side.dc, nr = r + side.dr;
          if (kindAt(nc, nr) == Kind::Void) continue;
          // The face is seen from the neighbour's side, so its room, material and chunk are taken
          // from there.
          const int faces = room_[static_cast<std::size_t>(index(nc, nr))];
          if (faces < 0) continue;
          const auto theirs = filled(nc, nr);
          for (auto [a0, a1] : mine) {
            // Subtract the neighbour's filled spans from ours.
            std::vector<std::pair<double, double>> open{{a0, a1}};
            for (auto [b0, b1] : theirs) {
              std::vector<std::pair<double, double>> next;
              for (auto [o0, o1] : open) {
                if (b1 <= o0 || b0 >= o1) {
                  next.push_back({o0, o1});
                  continue;
                }
                if (b0 > o0) next.push_back({o0, b0});
                if (b1 < o1) next.push_back({b1, o1});
              }
              open = std::move(next);
            }
            for (auto [y0, y1] : open) {
              // Drops spans of no height, such as the part above a door as high as the walls.
              if (y1 - y0 < 1e-9) continue;
              strips[{groupOf(faces, WallSurface, wallMaterial(*s, faces), nc, nr), side.normal,
                      side.line, y0, y1}]
                  .insert(side.along);
            }
          }
        }
      }
    for (const auto& [key, cells] : strips) {
      // The set is sorted, so a strip goes on while the next value is one higher: 3, 4, 5, 8 gives
      // the strips 3 to 5 and 8.
      for (auto it = cells.begin(); it != cells.end();) {
        const int a0 = *it;
        int a1 = a0;
        ++it;
        while (it != cells.end() && *it == a1 + 1) a1 = *it++;
        std::array<Vec3, 4> q;
        if (key.normal == PlusZ || key.normal == MinusZ) {
          // The strip ends at the far edge of its last cell, hence a1 + 1.
          const double zz = z(key.line), xa = x(a0), xb = x(a1 + 1);
          q = {{{xa, key.y0, zz}, {xb, key.y0, zz}, {xb, key.y1, zz}, {xa, key.y1, zz}}};
        } else {
          const double xx = x(key.line), za = z(a0), zb = z(a1 + 1);
          q = {{{xx, key.y0, za}, {xx, key.y0, zb}, {xx, key.y1, zb}, {xx, key.y1, za}}};
        }
        addQuad(key.group, q, key.normal);
      }
    }
    for (const auto& [key, cells] : flats)
      for (const Rect& b : rectangles(cells)) {
        const double xa = x(b.c0), xb = x(b.c1 + 1), za = z(b.r0), zb = z(b.r1 + 1), y = key.y;
        // The same corner order serves faces pointing up and down, because addQuad turns it where
        // needed.
        addQuad(key.group, {{{xa, y, za}, {xb, y, za}, {xb, y, zb}, {xa, y, zb}}}, key.normal);
      }
  }

  // Covers a set of cells with rectangles: each grows right as far as it can, then down while
  // whole rows of it are free.
  std::vector<Rect> rectangles(const std::set<int>& cells) const {
    std::vector<Rect> out;
    std::set<int> free = cells;
    while (!free.empty()) {
      // The lowest cell number is the leftmost free cell of the topmost row, so the rectangle has
      // no need to grow left or up. The result depends only on the set.
      const int start = *free.begin();
      const int c0 = start % cols_, r0 = start / cols_;
      int c1 = c0;
      while (c1 + 1 < cols_ && free.count(index(c1 + 1, r0))) ++c1;
      int r1 = r0;
      for (;;) {
        // A row is taken only when it is free across the full width. For an L with two cells above
        // and one below on the left, the first rectangle is the upper row and the second is the
        // single cell.
        bool whole = r1 + 1 < rows_;
        for (int c = c0; whole && c <= c1; ++c) whole = free.count(index(c, r1 + 1)) > 0;
        if (!whole) break;
        ++r1;
      }
      for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) free.erase(index(c, r));
      out.push_back({c0, r0, c1, r1});
    }
    return out;
  }

  // ---- objects -----------------------------------------------------------------------------

  Json materialJson(const Material& mat) const {
    Json j = Json::object();
    j["color"] = mat.color;
    // Settings left empty are not written, so the template holds only what the map states.
    if (!mat.texture.empty()) j["texture"] = mat.texture;
    if (!mat.emission.empty()) j["emission"] = mat.emission;
    if (mat.unlit) j["unlit"] = true;
    return j;
  }

  // The mesh is a name without folder or ending, either a generated one or the plain "box" used
  // for window bars.
  static Json rendered(const std::string& name, const std::string& mesh, Json material) {
    return {{"name", name},
            {"components", Json::array({{{"type", "MeshRenderer"},
                                         {"fields", {{"mesh", mesh}, {"material", material}}}}})}};
  }

  // Writes the room's mesh files into out and returns its object: the meshes first, then windows,
  // lights and placed templates in reading order.
  Json roomObject(int roomIndex, Output& out) {
    const Room& room = rooms_[static_cast<std::size_t>(roomIndex)];
    Json children = Json::array();
    // Mesh objects: names from the surface (and the material where it is not the room's own),
    // numbered where one name has several chunks.
    std::vector<std::pair<const GroupKey*, std::string>> named;
    std::map<std::string, int> totals;
    // The names are gathered and counted first, because whether a mesh gets a number depends on
    // how many share its name.
    for (const auto& [key, quads] : groups_) {
      if (key.room != roomIndex) continue;
      const std::string& usual = key.surface == FloorSurface  ? room.floor
                                 : key.surface == WallSurface ? room.wall
                                                              : room.ceiling;
      std::string base = surfaceName(key.surface);
      // The room's usual material goes unnamed, so a wall in it is "Dinding", and another material
      // is appended.
      if (key.material != usual) base += "_" + key.material;
      named.push_back({&key, base});
      ++totals[base];
    }
    std::map<std::string, int> counters;
    for (auto& [key, base] : named) {
      std::string name = base;
      // A single chunk keeps the plain name; two become "Dinding_1" and "Dinding_2".
      if (totals[base] > 1) name += "_" + std::to_string(++counters[base]);
      const std::string file = fileName(room.name) + "_" + fileName(name);
      const std::string path = out.meshFolder + "/" + file + ".obj";
      // Different rooms can end in one file name: "Kamar 1" and "Kamar-1" both give "kamar_1".
      // Without this check two files would be listed under one path.
      for (const auto& [existing, content] : out.files)
        if (existing == path)
          problems_.add(room.symbol->at,
                        "two meshes would both be written to " + path +
                            "; give the rooms names that differ in more than punctuation");
      out.files.push_back({path, objText(groups_.at(*key))});
      children.push_back(
          rendered(name, m_.templateName + "/" + file, materialJson(material(key->material))));
    }
    for (const Run& run : runs_) {
      if (run.room != roomIndex) continue;
      const Symbol& s = *run.symbol;
      if (s.kind == Kind::Window) children.push_back(windowObject(run));
      if (s.kind == Kind::Light) children.push_back(lightObject(run));
      if (s.kind == Kind::Place) {
        Vec3 p = centre(run.box, s.find("height") ? std::stod(s.get("height")) : 0.0);
        // Read from the store that checkResources filled. Unnamed placements take the template's
        // own name, and uniqueNames numbers them when several meet in one room.
        if (const auto& t = templateJson(s.get("template"), s.find("template")->at))
          children.push_back(
              placed(s.get("template"),
                     s.find("name") ? nameOf(run, "") : t->at("name").get<std::string>(), p,
                     yawOf(s.get("facing"))));
      }
    }
    return {{"name", room.name}, {"children", std::move(children)}};
  }

  // A placement of the template `name` by name, its instance named and moved.
  static Json placed(const std::string& name, const std::string& instance, const Vec3& position,
                     double yaw) {
    Json out = Json::object();
    out["template"] = name;
    out["name"] = instance;
    out["position"] = vec(position);
    // An angle that rounds to zero is left out, which keeps the output short.
    if (rounded(yaw) != 0) out["rotation"] = vec({0, yaw, 0});
    return out;
  }

  // Builds the window as if it ran along X, with its origin on the floor in the middle of the run,
  // and turns the whole object when the run goes the other way. Heights inside it are therefore
  // measured from the floor.
  Json windowObject(const Run& run) const {
    const Symbol& s = *run.symbol;
    const double sill = sillOf(s), head = headOf(s), tall = head - sill;
    const bool alongX = run.box.width() >= run.box.depth();
    const double length = (alongX ? run.box.width() : run.box.depth()) * m_.cell;
    Json glass = {{"color", s.get("glass", "#070C16")}, {"emission", s.get("glow", "#0A1222")}};
    Json frame =
        s.find("frame") ? materialJson(material(s.get("frame"))) : Json{{"color", "#2A2018"}};
    // Takes the renderer from rendered() and puts the position and the size, as a scale of the box
    // mesh, on the same object.
    auto bar = [&](const std::string& name, Vec3 position, Vec3 scale, const Json& mat) {
      Json b = rendered(name, "box", mat);
      Json o = {{"name", name}, {"position", vec(position)}, {"scale", vec(scale)}};
      o["components"] = b["components"];
      return o;
    };
    const double t = 0.06;  // frame bar thickness
    // With the sill at 0.9 and the head at 2.1 the pane is 1.2 high and centred at 1.5. The frame
    // bars are moved inwards by half their thickness, so they end flush with the opening, and the
    // crossbar sits at 0.9 + 1.2 * 0.62 = 1.644.
    Json children = Json::array({
        bar("Kaca", {0, sill + tall / 2, 0}, {length, tall, 0.02}, glass),
        bar("KusenAtas", {0, head - t / 2, 0}, {length, t, 0.1}, frame),
        bar("KusenBawah", {0, sill + t / 2, 0}, {length, t, 0.1}, frame),
        bar("KusenKiri", {-length / 2 + t / 2, sill + tall / 2, 0}, {t, tall, 0.1}, frame),
        bar("KusenKanan", {length / 2 - t / 2, sill + tall / 2, 0}, {t, tall, 0.1}, frame),
        bar("Tiang", {0, sill + tall / 2, 0}, {0.04, tall, 0.06}, frame),
        bar("Palang", {0, sill + tall * 0.62, 0}, {length, 0.04, 0.06}, frame),
    });
    Json o = {{"name", nameOf(run, "Jendela")}, {"position", vec(centre(run.box, 0))}};
    // A quarter turn brings the bars' X axis in line with the map's Z.
    if (!alongX) o["rotation"] = vec({0, 90, 0});
    o["children"] = std::move(children);
    return o;
  }

  Json lightObject(const Run& run) {
    const Symbol& s = *run.symbol;
    // Without a height of its own the light hangs 0.3 m below the top of the walls, at 2.7 m for
    // walls of 3 m.
    const double height = s.find("height") ? std::stod(s.get("height")) : m_.height - 0.3;
    Json fields = {{"type", "Point"},
                   {"color", s.get("color", "#FFD9A0")},
                   {"intensity", number(s.find("intensity") ? std::stod(s.get("intensity")) : 1.0)},
                   {"range", number(s.find("range") ? std::stod(s.get("range")) : 6.0)}};
    Json components = Json::array({{{"type", "Light"}, {"fields", fields}}});
    if (s.find("animation"))
      components.push_back(
          {{"type", "Animator"}, {"fields", {{"definition", s.get("animation")}}}});
    Json o = {{"name", nameOf(run, "Lampu")},
              {"position", vec(centre(run.box, height))},
              {"components", components}};
    // The fixture is placed at the light's own origin as its child, so it moves with the light.
    if (s.find("fixture"))
      if (const auto& t = templateJson(s.get("fixture"), s.find("fixture")->at))
        o["children"] =
            Json::array({placed(s.get("fixture"), t->at("name").get<std::string>(), {0, 0, 0}, 0)});
    return o;
  }

  // Covers the walls and the floors with as few boxes as rectangles() finds, over the whole map
  // and not per room, since colliders need not follow rooms or materials.
  Json solidsObject() const {
    Json children = Json::array();
    std::set<int> walls, floors;
    for (int r = 0; r < rows_; ++r)
      for (int c = 0; c < cols_; ++c) {
        const Kind k = kindAt(c, r);
        // Windows count as full walls, up to the top, so nothing passes through the opening.
        if (solid(k)) walls.insert(index(c, r));
        // A door's cell is floor only. No box is made for the part above the opening, so the way
        // through stays free.
        if (roomy(k) || k == Kind::Door) floors.insert(index(c, r));
      }
    int n = 0;
    const double h = m_.height;
    for (const Rect& b : rectangles(walls)) {
      const Vec3 size{b.width() * m_.cell, h, b.depth() * m_.cell};
      children.push_back(
          {{"name", "Dinding_" + std::to_string(++n)},
           {"position", vec(centre(b, h / 2))},
           {"components",
            Json::array({{{"type", "BoxCollider"}, {"fields", {{"size", vec(size)}}}},
                         {{"type", "NavObstacle"}, {"fields", {{"size", vec(size)}}}}})}});
    }
    n = 0;
    for (const Rect& b : rectangles(floors)) {
      // The slab is 0.2 m thick and centred at -0.1, which puts its upper side exactly at the
      // floor height of 0.
      const Vec3 size{b.width() * m_.cell, 0.2, b.depth() * m_.cell};
      children.push_back(
          {{"name", "Lantai_" + std::to_string(++n)},
           {"position", vec(centre(b, -0.1))},
           {"components",
            Json::array({{{"type", "BoxCollider"}, {"fields", {{"size", vec(size)}}}},
                         {{"type", "NavSurface"}, {"fields", {{"size", vec(size)}}}}})}});
    }
    return {{"name", "Padat"}, {"children", std::move(children)}};
  }

  // Makes each named point twice from the same values, as an object under "Titik" and as an entry
  // in out.markers, so that the two agree.
  Json markersObject(Output& out) {
    Json children = Json::array();
    // Covers the points of all symbols, since they end up under one parent and must differ there.
    std::map<std::string, Place> names;
    for (const Run& run : runs_) {
      const Symbol& s = *run.symbol;
      Marker mk;
      mk.at = m_.placeOf(run.box.c0, run.box.r0);
      const char* key = pointKey(s);
      if (!key) continue;
      if (s.kind == Kind::Marker) {
        mk.kind = "marker";
        mk.yaw = yawOf(s.get("facing"));
        mk.position = centre(run.box, numberOr(s, "height", 0));
        // Stepped back against its facing: a clock's point on the face of the wall behind it.
        const double back = numberOr(s, "back", 0), rad = mk.yaw * 3.14159265358979323846 / 180;
        // For a yaw of 90 and a back of 0.2 the point moves 0.2 m towards -X and Z stays as it was
        // after rounding.
        mk.position[0] -= back * std::sin(rad);
        mk.position[2] -= back * std::cos(rad);
      } else if (s.kind == Kind::Area) {
        mk.kind = "area";
        const double tall = numberOr(s, "height", m_.height);
        // Centred at half its height so that the area stands on the floor. Its size is written as
        // the object's scale.
        mk.position = centre(run.box, tall / 2);
        mk.size = Vec3{run.box.width() * m_.cell, tall, run.box.depth() * m_.cell};
      } else if (s.kind == Kind::Door) {
        mk.kind = "door";
        mk.position = centre(run.box, 0);
        // The fallback stands in only for the type: findRuns has already ended the build for doors
        // whose direction is unclear.
        mk.yaw = doorYaw(run).value_or(0);
      } else {
        mk.kind = "place";
        // The top setting wins over the height the template is placed at, so a point can lie on
        // the thing and not at its foot.
        mk.position = centre(run.box, numberOr(s, "top", numberOr(s, "height", 0)));
        mk.yaw = yawOf(s.get("facing"));
      }
      mk.name = nameOf(run, "", key);
      if (auto [it, fresh] = names.emplace(mk.name, mk.at); !fresh) {
        // Two symbols can clash after numbering: the first run of "lauk#" and a point named
        // "lauk1" both give lauk1. Repeats of one symbol without # are reported by findRuns, so
        // here only its first run speaks up.
        if (s.get(key).find('#') != std::string::npos || run.index == 1)
          problems_.add(mk.at, "two markers are named " + inQuotes(mk.name) +
                                   " (here and at line " + std::to_string(it->second.line) +
                                   ", column " + std::to_string(it->second.column) + ")");
        continue;
      }
      Json o = {{"name", mk.name}, {"position", vec(mk.position)}};
      if (rounded(mk.yaw) != 0) o["rotation"] = vec({0, mk.yaw, 0});
      if (mk.size) o["scale"] = vec(*mk.size);
      children.push_back(std::move(o));
      // Moved last, because the object above still needs the name and the size.
      out.markers.push_back(std::move(mk));
    }
    return {{"name", "Titik"}, {"children", std::move(children)}};
  }

  // Children of one parent need distinct names for paths to reach them: repeated names get
  // numbers ("Kursi_1", "Kursi_2").
  static void uniqueNames(Json& object) {
    if (!object.contains("children")) return;
    Json& children = object["children"];
    std::map<std::string, int> totals, counters;
    // Counted before any renaming, so the first of several equal names gets a number too and not
    // only the later ones.
    for (const Json& c : children) ++totals[c.at("name").get<std::string>()];
    for (Json& c : children) {
      const std::string name = c.at("name").get<std::string>();
      if (totals[name] > 1) c["name"] = name + "_" + std::to_string(++counters[name]);
      // Goes down after this level is done; each parent's children are numbered on their own.
      uniqueNames(c);
    }
  }

  // ---- mesh files --------------------------------------------------------------------------

  std::string objText(const std::vector<Quad>& quads) const {
    std::string out =
        "# Made by tools/levelmap from " + m_.file + "; change the map, not this file.\n";
    // All six normals are written first, whether used or not, so that a face can name its normal
    // by a fixed number.
    for (const Vec3& n : normals())
      out += fmt::format("vn {} {} {}\n", text(n[0]), text(n[1]), text(n[2]));
    // Each quad writes four positions and four texture coordinates in step, and shares none with
    // its neighbours, so one number serves for both lists.
    for (const Quad& q : quads)
      for (std::size_t i = 0; i < 4; ++i) {
        out += fmt::format("v {} {} {}\n", text(q.corners[i][0]), text(q.corners[i][1]),
                           text(q.corners[i][2]));
        out += fmt::format("vt {} {}\n", text(q.uv[i][0]), text(q.uv[i][1]));
      }
    for (std::size_t k = 0; k < quads.size(); ++k) {
      // Numbers in these files start at 1: the third quad, k = 2, uses 9 to 12.
      const std::size_t v = k * 4 + 1;
      const int n = quads[k].normal + 1;
      out += fmt::format("f {0}/{0}/{4} {1}/{1}/{4} {2}/{2}/{4} {3}/{3}/{4}\n", v, v + 1, v + 2,
                         v + 3, n);
    }
    return out;
  }
};

}  // namespace

// Gives either the complete output or nothing with the reasons in problems. Only problems added
// during this call count, so the caller may pass a list that already holds some.
std::optional<Output> build(const LevelMap& map, const engine::Resources& resources,
                            Problems& problems) {
  const std::size_t before = problems.lines().size();
  std::optional<Output> out = Builder(map, resources, problems).run();
  if (problems.lines().size() != before) return std::nullopt;
  return out;
}

}  // namespace levelmap
