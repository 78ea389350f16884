// Reading the text of a level map: header lines, the legend, the grid.

#include <charconv>
#include <cmath>
#include <functional>
#include <set>

#include "engine/reflect/type.h"
#include "engine/text/utf8.h"
#include "tools/levelmap/level_map.h"

namespace levelmap {

// Turns the text of a level map into a LevelMap, or into a list of what is wrong with it. readMap
// hands the text to a Reader, which goes through it line by line, first the header, then the
// legend, then the grid, and fills the map on the way. Checks that need the whole file, such as
// whether a material or a grid symbol is defined, wait for finish(). A bad line does not stop the
// reading: its problem is added to Problems, and readMap gives no map once one was added.
void Problems::add(Place at, const std::string& message) {
  lines_.push_back(file_ + ":" + std::to_string(at.line) + ":" + std::to_string(at.column) + ": " +
                   message);
}

void Problems::add(const std::string& message) { lines_.push_back(file_ + ": " + message); }

// The words must match the keys of kindsByName(), which reads them back. The switch has no
// default, so a compiler that warns about unhandled enumerators can point here when a Kind is
// added.
const char* kindName(Kind kind) {
  switch (kind) {
    case Kind::Void:
      return "void";
    case Kind::Wall:
      return "wall";
    case Kind::Floor:
      return "floor";
    case Kind::Door:
      return "door";
    case Kind::Window:
      return "window";
    case Kind::Room:
      return "room";
    case Kind::Marker:
      return "marker";
    case Kind::Area:
      return "area";
    case Kind::Light:
      return "light";
    case Kind::Place:
      return "place";
  }
  return "?";
}

// The pointer leads into this symbol's own map, so it is good only while the symbol lives and
// keeps that attribute.
const Attribute* Symbol::find(const std::string& key) const {
  auto it = attributes.find(key);
  return it == attributes.end() ? nullptr : &it->second;
}

// The fallback stands in for an absent key only: a setting written "key=" is present and gives the
// empty string.
std::string Symbol::get(const std::string& key, const std::string& fallback) const {
  const Attribute* a = find(key);
  return a ? a->value : fallback;
}

// Relies on finish() having padded the rows, since the bounds check uses `columns` and not the
// length of the row itself. Symbols missing from the legend also give nullptr.
const Symbol* LevelMap::at(int column, int row) const {
  if (row < 0 || row >= rows() || column < 0 || column >= columns) return nullptr;
  auto it = legend.find(grid[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]);
  if (it == legend.end() || it->second.kind == Kind::Void) return nullptr;
  return &it->second;
}

namespace {

std::string inQuotes(const std::string& s) { return "\"" + s + "\""; }

// Gives a tail that callers append to their message as it is: it brings its own "; " and is empty
// when no candidate is near.
std::string hint(const std::string& name, const std::vector<std::string>& candidates) {
  const std::string near = engine::reflect::nearestName(name, candidates);
  return near.empty() ? std::string() : "; did you mean " + inQuotes(near) + "?";
}

// A word of a line with the column it starts at.
struct Word {
  std::string text;
  int column = 0;
};

// Splits at spaces and tabs; columns count characters from 1.
std::vector<Word> words(const std::string& line) {
  std::vector<Word> out;
  int column = 0;
  bool inWord = false;
  for (std::size_t at = 0; at < line.size();) {
    // decode moves `at` past one whole character, which is why the loop has no step of its own. In
    // "é  wall" the word "wall" gets column 4, though its first byte is the fifth.
    const std::size_t start = at;
    const char32_t c = engine::text::decode(line, at);
    ++column;
    const bool space = c == ' ' || c == '\t';
    if (space) {
      inWord = false;
    } else {
      // A new word opens at the first character after a gap, so runs of blanks never make empty
      // words.
      if (!inWord) out.push_back({"", column});
      out.back().text.append(line, start, at - start);
      inWord = true;
    }
  }
  return out;
}

// The line without a comment ("//" to the end) and without trailing spaces.
std::string withoutComment(const std::string& line) {
  // Without a "//", find gives npos and substr keeps the whole line. The cut is made wherever "//"
  // stands, inside a setting's value too. Only the end is removed, so the columns of what remains
  // still match the file.
  std::string s = line.substr(0, line.find("//"));
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
  return s;
}

// The whole string has to be the number: "2.5" passes, "2.5m" stops before the end and fails.
// from_chars ignores the locale and takes no leading blank or "+", but it does accept "inf" and
// "nan", hence the isfinite test. `out` may have been written even when the result is false.
bool parseNumber(const std::string& s, double& out) {
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && p == end && std::isfinite(out);
}

// Length 7 is "#" and six digits, 9 adds two more for alpha; either letter case is fine. The cast
// to unsigned char is needed because isxdigit is undefined for negative values, which bytes of
// non-ASCII text can be.
bool isColor(const std::string& s) {
  if (s.size() != 7 && s.size() != 9) return false;
  if (s[0] != '#') return false;
  for (std::size_t i = 1; i < s.size(); ++i)
    if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
  return true;
}

// Degrees are not held to a range: -90 and 450 pass as well as 90.
bool isFacing(const std::string& s) {
  double d;
  return s == "north" || s == "east" || s == "south" || s == "west" || parseNumber(s, d);
}

// Object names end up in paths ("Rumah/Titik/hp"): no slash, no spaces at either end.
bool isObjectName(const std::string& s) {
  return !s.empty() && s.find('/') == std::string::npos && s.front() != ' ' && s.back() != ' ';
}

// The form a setting's value must have, tested in checkSettings. Number allows zero and negative
// values, Positive does not; Text is taken as written, and Material is only noted there and looked
// up in finish().
enum class ValueType { Name, Number, Positive, Color, Facing, Material, Text, YesNo };

// `required` comes last and has a default so that the table can leave it out for optional
// settings.
struct Setting {
  const char* key;
  ValueType type;
  bool required = false;
};

// Each Kind needs an entry, even an empty one like Void's, because checkSettings looks it up with
// at(), which throws on a missing key. A setting added here is accepted by the reader at once; its
// meaning is up to the code that reads the attribute.
const std::map<Kind, std::vector<Setting>>& settingsOfKinds() {
  static const std::map<Kind, std::vector<Setting>> table = {
      {Kind::Void, {}},
      {Kind::Wall, {{"material", ValueType::Material}}},
      {Kind::Floor, {{"material", ValueType::Material}}},
      {Kind::Door,
       {{"name", ValueType::Name}, {"height", ValueType::Positive}, {"facing", ValueType::Facing}}},
      {Kind::Window,
       {{"sill", ValueType::Number},
        {"head", ValueType::Positive},
        {"glass", ValueType::Color},
        {"glow", ValueType::Color},
        {"frame", ValueType::Material}}},
      {Kind::Room,
       {{"name", ValueType::Name, true},
        {"floor", ValueType::Material},
        {"wall", ValueType::Material},
        {"ceiling", ValueType::Material}}},
      {Kind::Marker,
       {{"name", ValueType::Name, true},
        {"height", ValueType::Number},
        {"facing", ValueType::Facing},
        {"back", ValueType::Number}}},
      {Kind::Area, {{"name", ValueType::Name, true}, {"height", ValueType::Positive}}},
      {Kind::Light,
       {{"name", ValueType::Name},
        {"color", ValueType::Color},
        {"intensity", ValueType::Number},
        {"range", ValueType::Positive},
        {"height", ValueType::Number},
        {"animation", ValueType::Text},
        {"fixture", ValueType::Text}}},
      {Kind::Place,
       {{"template", ValueType::Text, true},
        {"name", ValueType::Name},
        {"height", ValueType::Number},
        {"facing", ValueType::Facing},
        {"marker", ValueType::Name},
        {"top", ValueType::Number}}},
  };
  return table;
}

// Being a std::map it is sorted by word, so messages that list the kinds do so alphabetically.
const std::map<std::string, Kind>& kindsByName() {
  static const std::map<std::string, Kind> kinds = {
      {"void", Kind::Void},     {"wall", Kind::Wall},     {"floor", Kind::Floor},
      {"door", Kind::Door},     {"window", Kind::Window}, {"room", Kind::Room},
      {"marker", Kind::Marker}, {"area", Kind::Area},     {"light", Kind::Light},
      {"place", Kind::Place}};
  return kinds;
}

template <class Map>
std::vector<std::string> keysOf(const Map& map) {
  std::vector<std::string> out;
  for (const auto& [k, v] : map) out.push_back(k);
  return out;
}

// Good for one read() only: the header keys seen and the material uses gather in members that are
// not cleared. It fills the caller's map and problems by reference, so both must outlive it.
class Reader {
 public:
  Reader(LevelMap& map, Problems& problems) : map_(map), problems_(problems) {}

  void read(const std::string& text) {
    // The sections only move forward. Once the grid has begun, words such as "legend" are rows,
    // and after "end" no line is accepted but blanks and comments.
    enum class Section { Header, Legend, Grid, After } section = Section::Header;
    int lineNo = 0;
    std::size_t pos = 0;
    bool sawGrid = false;
    // The `<=` lets a text without a final newline end normally; a text that has one yields one
    // more, empty line, which counts in lineNo.
    while (pos <= text.size()) {
      std::size_t eol = text.find('\n', pos);
      if (eol == std::string::npos) eol = text.size();
      std::string line = text.substr(pos, eol - pos);
      pos = eol + 1;
      ++lineNo;
      // Files with CRLF line ends would otherwise carry a stray character into the last word or
      // cell of each line.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      // Checked before anything else so that the decode calls further on meet only valid UTF-8.
      if (!engine::text::isValid(line)) {
        problems_.add({lineNo, 1}, "this line is not valid UTF-8 text");
        continue;
      }
      // Grid lines are handled before comments are cut, because "//" in a row is two cells. Only
      // trailing blanks are trimmed, so an indented "end" is a row and not the end, and a blank
      // line is an empty row that keeps its place in the grid.
      if (section == Section::Grid) {
        std::string trimmed = line;
        while (!trimmed.empty() && (trimmed.back() == ' ' || trimmed.back() == '\t'))
          trimmed.pop_back();
        if (trimmed == "end") {
          section = Section::After;
          continue;
        }
        gridLine(trimmed, lineNo);
        continue;
      }
      const std::string content = withoutComment(line);
      std::vector<Word> w = words(content);
      if (w.empty()) continue;
      if (section == Section::After) {
        problems_.add({lineNo, w[0].column}, "nothing may follow the grid's \"end\" line");
        continue;
      }
      if (w.size() == 1 && w[0].text == "legend") {
        section = Section::Legend;
        continue;
      }
      if (w.size() == 1 && w[0].text == "grid") {
        section = Section::Grid;
        sawGrid = true;
        // Row 0 is the line after "grid"; placeOf adds the row to this to find the line of a cell.
        map_.firstGridLine = lineNo + 1;
        continue;
      }
      if (section == Section::Header)
        headerLine(w, lineNo);
      else
        legendLine(content, w, lineNo);
    }
    if (!sawGrid)
      problems_.add(
          "the map has no grid: write a line \"grid\", the rows of the map, then a line \"end\"");
    else if (section == Section::Grid)
      problems_.add({lineNo, 1}, "the grid has no \"end\" line after its last row");
    // Runs even after problems, so that one run also names those that only show in the whole map.
    finish();
  }

 private:
  LevelMap& map_;
  Problems& problems_;
  // The header keys met so far, to refuse a second line of the same key.
  std::set<std::string> headerSeen_;
  std::vector<Place> gridPlaces_;

  Place at(int line, const Word& w) const { return {line, w.column}; }

  // Adds the problem itself, so a caller only has to give up on false. `positive` refuses zero as
  // well as negative numbers.
  bool number(const Word& w, int line, double& out, bool positive) {
    if (!parseNumber(w.text, out)) {
      problems_.add(at(line, w), "expected a number, not " + inQuotes(w.text));
      return false;
    }
    if (positive && out <= 0) {
      problems_.add(at(line, w), "expected a number above 0, not " + w.text);
      return false;
    }
    return true;
  }

  // key=value words after the first `skip` words.
  std::map<std::string, Attribute> attributes(const std::vector<Word>& w, std::size_t skip,
                                              int line) {
    std::map<std::string, Attribute> out;
    for (std::size_t i = skip; i < w.size(); ++i) {
      // The split is at the first "=", so a value may hold further ones. An empty key is refused
      // here; an empty value is left to the checks of the setting.
      const std::size_t eq = w[i].text.find('=');
      if (eq == std::string::npos || eq == 0) {
        problems_.add(at(line, w[i]),
                      "expected a setting written key=value, not " + inQuotes(w[i].text));
        continue;
      }
      std::string key = w[i].text.substr(0, eq);
      // The value's column is counted on from the key's: for "tile=2" at column 5, eq is 4 and the
      // value stands at 5 + 4 + 1 = 10.
      Attribute a{
          w[i].text.substr(eq + 1), {line, w[i].column + static_cast<int>(eq) + 1}, at(line, w[i])};
      // The first value stays and the later one is dropped after its problem is noted.
      if (out.count(key)) {
        problems_.add(at(line, w[i]), "the setting " + inQuotes(key) + " is given twice");
        continue;
      }
      out.emplace(std::move(key), std::move(a));
    }
    return out;
  }

  void headerLine(const std::vector<Word>& w, int line) {
    static const std::vector<std::string> keys = {
        "template", "name",   "cell",  "height", "ceiling",  "door", "window",
        "chunk",    "origin", "floor", "wall",   "material", "nav"};
    const std::string& key = w[0].text;
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
      problems_.add(at(line, w[0]), "unknown header line " + inQuotes(key) + hint(key, keys) +
                                        " (the legend starts after a line \"legend\")");
      return;
    }
    // The key is entered before its values are checked, so a repeat is reported even when the
    // first line was wrong. Only "material" may come again, once for each material.
    if (key != "material" && !headerSeen_.insert(key).second) {
      problems_.add(at(line, w[0]), "the header line " + inQuotes(key) + " is given twice");
      return;
    }
    // The key itself is w[0], so a line with `count` values has count + 1 words.
    auto expect = [&](std::size_t count, const char* what) {
      if (w.size() == count + 1) return true;
      problems_.add(at(line, w[0]), inQuotes(key) + " takes " + what);
      return false;
    };
    if (key == "template" || key == "name") {
      if (!expect(1, "one name")) return;
      // Words are never empty and hold no spaces, so the slash is the one rule of isObjectName
      // that can fail here.
      if (!isObjectName(w[1].text)) {
        problems_.add(at(line, w[1]), "a name may not hold \"/\"");
        return;
      }
      (key == "template" ? map_.templateName : map_.rootName) = w[1].text;
    } else if (key == "cell" || key == "height" || key == "door" || key == "chunk") {
      if (!expect(1, "one number of metres")) return;
      double v;
      if (!number(w[1], line, v, true)) return;
      if (key == "cell")
        map_.cell = v;
      else if (key == "height")
        map_.height = v;
      else if (key == "door")
        map_.doorHeight = v;
      else
        map_.chunk = v;
    } else if (key == "window") {
      if (!expect(2, "two heights in metres, the sill and the head")) return;
      double a, b;
      if (!number(w[1], line, a, false) || !number(w[2], line, b, true)) return;
      // Only the order of the two is tested here. Whether the head fits under the walls waits for
      // finish(), as the "height" line may come later.
      if (a < 0 || a >= b) {
        problems_.add(at(line, w[1]), "the sill must lie at 0 or above and below the head");
        return;
      }
      map_.sill = a;
      map_.head = b;
    } else if (key == "origin") {
      if (!expect(2, "a column and a row")) return;
      // Any finite number will do, negative or with a fraction.
      if (!number(w[1], line, map_.originColumn, false) ||
          !number(w[2], line, map_.originRow, false))
        return;
    } else if (key == "floor" || key == "wall" || key == "ceiling") {
      if (!expect(1, "one material name")) return;
      // "none" is a word of its own here, not a material: it switches the ceiling off and is not
      // noted as a use, so finish() does not look for it.
      if (key == "ceiling" && w[1].text == "none") {
        map_.ceiling = false;
        return;
      }
      // The name is only noted, since its "material" line may stand further down.
      materialUses_.push_back({w[1].text, at(line, w[1])});
      (key == "floor"  ? map_.floorMaterial
       : key == "wall" ? map_.wallMaterial
                       : map_.ceilingMaterial) = w[1].text;
    } else if (key == "material") {
      materialLine(w, line);
    } else if (key == "nav") {
      navLine(w, line);
    }
  }

  void materialLine(const std::vector<Word>& w, int line) {
    // A "=" in the second word means the name was left out, as in "material color=#8C8070".
    if (w.size() < 2 || w[1].text.find('=') != std::string::npos) {
      problems_.add(at(line, w[0]),
                    "\"material\" takes a name, then settings such as color=#8C8070");
      return;
    }
    Material m;
    m.name = w[1].text;
    m.at = at(line, w[1]);
    if (map_.materials.count(m.name)) {
      problems_.add(m.at, "the material " + inQuotes(m.name) + " is defined twice");
      return;
    }
    static const std::vector<std::string> keys = {"color", "texture", "tile", "emission", "unlit"};
    // The attributes come sorted by key, so problems with their values are named in that order and
    // not from left to right.
    for (auto& [k, a] : attributes(w, 2, line)) {
      if (std::find(keys.begin(), keys.end(), k) == keys.end()) {
        problems_.add(a.keyAt, "a material has no setting " + inQuotes(k) + hint(k, keys));
      } else if (k == "color" || k == "emission") {
        if (!isColor(a.value))
          problems_.add(a.at,
                        "expected a colour written #RRGGBB or #RRGGBBAA, not " + inQuotes(a.value));
        else
          (k == "color" ? m.color : m.emission) = a.value;
      } else if (k == "texture") {
        // Taken as written; whether the resource folder has such a texture is looked up by
        // build().
        m.texture = a.value;
      } else if (k == "tile") {
        if (!parseNumber(a.value, m.tile) || m.tile <= 0)
          problems_.add(a.at,
                        "expected the metres of one repeat of the texture, a number above 0, not " +
                            inQuotes(a.value));
      } else if (k == "unlit") {
        if (a.value != "yes" && a.value != "no")
          problems_.add(a.at, "expected yes or no, not " + inQuotes(a.value));
        m.unlit = a.value == "yes";
      }
    }
    // The pair's key is made before its value, so the name is copied before `m` is moved from.
    map_.materials.emplace(m.name, std::move(m));
  }

  void navLine(const std::vector<Word>& w, int line) {
    // The map's word on the left, the NavMeshSettings field on the right: "nav radius=0.3" stores
    // ("agentRadius", 0.3). "cell" here sets cellSize and has nothing to do with the header's
    // "cell" line.
    static const std::vector<std::pair<std::string, std::string>> names = {
        {"radius", "agentRadius"},
        {"height", "agentHeight"},
        {"climb", "maxClimb"},
        {"slope", "maxSlope"},
        {"cell", "cellSize"}};
    std::vector<std::string> keys;
    for (const auto& [k, field] : names) keys.push_back(k);
    for (auto& [k, a] : attributes(w, 1, line)) {
      auto it =
          std::find_if(names.begin(), names.end(), [&](const auto& p) { return p.first == k; });
      if (it == names.end()) {
        problems_.add(a.keyAt, "the navigation mesh has no setting " + inQuotes(k) + hint(k, keys));
        continue;
      }
      double v;
      // `v` starts unset; the short circuit keeps it from being read when the parse failed.
      if (!parseNumber(a.value, v) || v <= 0) {
        problems_.add(a.at, "expected a number above 0, not " + inQuotes(a.value));
        continue;
      }
      map_.nav.emplace_back(it->second, v);
    }
  }

  void legendLine(const std::string& content, const std::vector<Word>& w, int line) {
    // The first character is the symbol; it may be anything but a space ("#", ".", "é").
    const std::size_t symbolStart = content.find_first_not_of(" \t");
    // Starts at the symbol and is moved by decode past exactly one character, however many bytes
    // that takes: two for "é".
    std::size_t symbolEnd = symbolStart;
    engine::text::decode(content, symbolEnd);
    Symbol s;
    s.text.assign(content, symbolStart, symbolEnd - symbolStart);
    s.at = {line, w[0].column};
    // The character must stand alone: "# wall" goes on, "#wall" is refused here.
    if (symbolEnd != content.size() && content[symbolEnd] != ' ' && content[symbolEnd] != '\t') {
      problems_.add(s.at,
                    "a legend line starts with one character, then a space and its kind, not " +
                        inQuotes(w[0].text));
      return;
    }
    if (w.size() < 2) {
      problems_.add(s.at, "the symbol " + inQuotes(s.text) + " needs a kind: " + joinedKinds());
      return;
    }
    auto kind = kindsByName().find(w[1].text);
    if (kind == kindsByName().end()) {
      problems_.add(at(line, w[1]), "unknown kind " + inQuotes(w[1].text) +
                                        hint(w[1].text, keysOf(kindsByName())) +
                                        "; the kinds are " + joinedKinds());
      return;
    }
    s.kind = kind->second;
    s.attributes = attributes(w, 2, line);
    // Comes before the test for a repeated symbol, so the settings of a repeated line are checked
    // too.
    checkSettings(s);
    if (map_.legend.count(s.text)) {
      problems_.add(s.at, "the symbol " + inQuotes(s.text) + " is defined twice in the legend");
      return;
    }
    map_.legend.emplace(s.text, std::move(s));
  }

  static std::string joinedKinds() {
    std::string out;
    for (const auto& [name, k] : kindsByName()) out += (out.empty() ? "" : ", ") + name;
    return out;
  }

  void checkSettings(const Symbol& s) {
    const std::vector<Setting>& settings = settingsOfKinds().at(s.kind);
    std::vector<std::string> keys;
    for (const Setting& st : settings) keys.push_back(st.key);
    for (const auto& [k, a] : s.attributes) {
      auto st = std::find_if(settings.begin(), settings.end(),
                             [&](const Setting& x) { return x.key == k; });
      if (st == settings.end()) {
        problems_.add(a.keyAt, std::string("a ") + kindName(s.kind) + " has no setting " +
                                   inQuotes(k) + hint(k, keys) +
                                   (keys.empty() ? "" : "; it takes " + joined(keys)));
        continue;
      }
      double d;
      switch (st->type) {
        case ValueType::Name:
          if (!isObjectName(a.value)) problems_.add(a.at, "a name may not hold \"/\"");
          break;
        case ValueType::Number:
          if (!parseNumber(a.value, d))
            problems_.add(a.at, "expected a number, not " + inQuotes(a.value));
          break;
        case ValueType::Positive:
          if (!parseNumber(a.value, d) || d <= 0)
            problems_.add(a.at, "expected a number above 0, not " + inQuotes(a.value));
          break;
        case ValueType::Color:
          if (!isColor(a.value))
            problems_.add(
                a.at, "expected a colour written #RRGGBB or #RRGGBBAA, not " + inQuotes(a.value));
          break;
        case ValueType::Facing:
          if (!isFacing(a.value))
            problems_.add(
                a.at, "expected north, east, south, west or degrees clockwise from north, not " +
                          inQuotes(a.value));
          break;
        case ValueType::Material:
          // Legend materials go on the same list as the header's defaults, and finish() looks both
          // up.
          materialUses_.push_back({a.value, a.at});
          break;
        case ValueType::Text:
        case ValueType::YesNo:
          break;
      }
    }
    // Only presence is tested, as the loop above has judged the values. With no setting to point
    // at, the problem takes the place of the symbol.
    for (const Setting& st : settings)
      if (st.required && !s.find(st.key))
        problems_.add(s.at,
                      std::string("a ") + kindName(s.kind) + " needs the setting " + st.key + "=");
  }

  static std::string joined(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& i : items) out += (out.empty() ? "" : ", ") + i;
    return out;
  }

  // Each decoded character is one cell, whatever its length in bytes, so a column of the row is a
  // column of the file. The line arrives with its trailing blanks cut, and rows of unequal length
  // are evened out in finish().
  void gridLine(const std::string& line, int lineNo) {
    std::vector<std::string> row;
    int column = 0;
    for (std::size_t at = 0; at < line.size();) {
      const std::size_t start = at;
      const char32_t c = engine::text::decode(line, at);
      ++column;
      if (c == '\t') {
        problems_.add({lineNo, column}, "a tab in the grid: use spaces, one per cell");
        // A blank cell takes the tab's place so that the cells after it keep their columns in
        // later messages.
        row.emplace_back(" ");
        continue;
      }
      row.emplace_back(line, start, at - start);
    }
    map_.columns = std::max(map_.columns, static_cast<int>(row.size()));
    map_.grid.push_back(std::move(row));
  }

  // Every material name used in the header or the legend, with its place, kept until all
  // definitions have been read.
  std::vector<std::pair<std::string, Place>> materialUses_;

  void finish() {
    // Must come before the grid loop below, which indexes each row up to `columns`.
    for (auto& row : map_.grid) row.resize(static_cast<std::size_t>(map_.columns), " ");
    if (map_.templateName.empty())
      problems_.add(
          "the header needs a line \"template NAME\": the template the map is written to");
    // Without a "name" line the root object is called after the template.
    if (map_.rootName.empty()) map_.rootName = map_.templateName;
    // Heights are compared only now because header lines may come in any order, and a default may
    // stand in for one that is not given.
    if (map_.doorHeight > map_.height)
      problems_.add("doors (" + std::to_string(map_.doorHeight) + " m) are higher than the walls");
    if (map_.head > map_.height) problems_.add("the windows' head lies above the walls");
    const std::vector<std::string> materialNames = keysOf(map_.materials);
    // Each use is reported at its own place, so a missing material used three times gives three
    // problems, unlike the unknown symbols below.
    for (const auto& [name, place] : materialUses_)
      if (!map_.materials.count(name))
        problems_.add(
            place, "no material " + inQuotes(name) + " in the header" + hint(name, materialNames));
    if (map_.legend.count(" "))
      problems_.add("the space is the void and cannot be defined in the legend");
    // Symbols of the grid that the legend lacks, each named once.
    std::set<std::string> reported;
    const std::vector<std::string> symbols = keysOf(map_.legend);
    for (int r = 0; r < map_.rows(); ++r)
      for (int c = 0; c < map_.columns; ++c) {
        const std::string& s = map_.grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
        // The insert comes last so that only unknown symbols enter the set; its false result skips
        // the repeats. As rows run from the top and columns from the left, the place given is the
        // symbol's first.
        if (s == " " || map_.legend.count(s) || !reported.insert(s).second) continue;
        problems_.add(map_.placeOf(c, r), "the symbol " + inQuotes(s) + " is not in the legend");
      }
    if (map_.grid.empty() && !map_.templateName.empty()) problems_.add("the grid has no rows");
  }
};

}  // namespace

std::optional<LevelMap> readMap(const std::string& text, const std::string& file,
                                Problems& problems) {
  LevelMap map;
  map.file = file;
  // The caller's list may already hold problems; counting from here makes the result depend only
  // on those this map adds.
  const std::size_t before = problems.lines().size();
  Reader(map, problems).read(text);
  if (problems.lines().size() != before) return std::nullopt;
  return map;
}

}  // namespace levelmap
