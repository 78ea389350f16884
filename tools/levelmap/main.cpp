// levelmap: turns the text maps of the resource folder into the templates and meshes the game
// loads (docs/level-maps.md).
//
//   levelmap assets/maps/rumah.map            writes templates/peta_rumah.json, models/peta_rumah/
//   levelmap --check assets/maps/*.map        exit 1 when a committed output is not current
//   levelmap --markers assets/maps/rumah.map  the named points of a map, for scene authors
//
// Exit status: 0 done (or current), 1 outputs out of date (--check), 2 a map has problems or a
// file cannot be read or written.
#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "tools/levelmap/builder.h"
#include "tools/levelmap/level_map.h"
#include "tools/levelmap/outputs.h"

namespace fs = std::filesystem;

namespace {

struct Options {
  std::vector<std::string> maps;
  std::string assets;
  bool check = false;
  bool markers = false;
};

// The resource folder of a map: the one given, or the folder above the map's own (maps/).
fs::path resourceFolder(const Options& o, const fs::path& map) {
  if (!o.assets.empty()) return o.assets;
  return fs::absolute(map).parent_path().parent_path();
}

std::string number(double v) { return fmt::format("{:.2f}", v); }

int run(const Options& o) {
  int status = 0;
  for (const std::string& file : o.maps) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      std::cerr << file << ": cannot read the map\n";
      status = 2;
      continue;
    }
    std::ostringstream text;
    text << in.rdbuf();
    const fs::path root = resourceFolder(o, file);
    levelmap::Problems problems(file);
    std::optional<levelmap::LevelMap> map = levelmap::readMap(text.str(), file, problems);
    std::optional<levelmap::Output> output;
    if (map) {
      // Generated files name their map from the resource folder, the same on every machine.
      map->file = fs::relative(fs::absolute(file), root).generic_string();
      output = levelmap::build(*map, engine::Resources(root.string()), problems);
    }
    if (!output) {
      for (const std::string& line : problems.lines()) std::cerr << line << "\n";
      status = 2;
      continue;
    }
    if (o.markers) {
      std::cout << file << ":\n";
      for (const levelmap::Marker& m : output->markers) {
        std::cout << fmt::format("  {:<22} {:<6} line {:>3} col {:>3}  at ({}, {}, {})", m.name,
                                 m.kind, m.at.line, m.at.column, number(m.position[0]),
                                 number(m.position[1]), number(m.position[2]));
        if (m.yaw != 0) std::cout << "  facing " << m.yaw;
        if (m.size)
          std::cout << fmt::format("  size {} x {} x {}", number((*m.size)[0]),
                                   number((*m.size)[1]), number((*m.size)[2]));
        std::cout << "\n";
      }
    } else if (o.check) {
      std::vector<std::string> stale = levelmap::staleFiles(*output, root.string());
      for (const std::string& s : stale) std::cerr << file << ": " << s << "\n";
      if (!stale.empty()) {
        std::cerr << file << ": the committed outputs are out of date; run levelmap " << file
                  << "\n";
        status = std::max(status, 1);
      }
    } else {
      std::vector<std::string> changed;
      std::string error;
      if (!levelmap::writeOutput(*output, root.string(), changed, error)) {
        std::cerr << file << ": " << error << "\n";
        status = 2;
        continue;
      }
      std::cout << file << ": " << output->files.size() << " files made, " << changed.size()
                << " changed\n";
      for (const std::string& c : changed) std::cout << "  " << c << "\n";
    }
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{
      "levelmap: turns text maps into the template and meshes of their geometry "
      "(docs/level-maps.md)"};
  Options o;
  app.add_option("maps", o.maps, "Map files (assets/maps/NAME.map)")->required();
  app.add_option("--assets", o.assets, "The resource folder (default: the folder above the map's)");
  app.add_flag("--check", o.check,
               "Write nothing; exit 1 when a committed output is not what the map makes");
  app.add_flag("--markers", o.markers, "Write nothing; list the named points of each map");
  CLI11_PARSE(app, argc, argv);
  return run(o);
}
