// A generated input script's expectations, in the file beside it: how a replay is run and what it
// must show. The route tool writes the file; the playthrough tests read it and replay the script.
//
// One entry a line; '#' starts a comment:
//   scene NAME          the first scene          fps N      frames per second
//   seed N              the seed                 size WxH   the screen's size
//   resources DIR       a resource folder, relative to this file; later ones are laid over
//                       earlier ones (layResources)
//   settings new|FILE   a new settings store, or a copy of FILE (relative to this file)
//   language CODE       the language of the launch (--language); none: the settings' choice
//   log "TEXT"          a log line the replay must show, after the ones listed before it
//   end NAME            the scene the run ends in
// Texts in double quotes escape \" \\ \n and \t, as route files do.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lamplight::route {

struct Expectations {
  std::string scene = "menu";
  int fps = 60;
  std::uint32_t seed = 0;
  int width = 1920;
  int height = 1080;
  std::vector<std::filesystem::path> resources;  // as written; absolute once read
  std::filesystem::path settings;                // "" : a new store
  std::string language;                          // "" : the settings store's choice
  std::vector<std::string> log;
  std::string end;
};

// The file's text: `comment` (lines to put after "# "), then the entries. Paths are written as
// they stand in `e`.
std::string expectationsText(const Expectations& e, const std::vector<std::string>& comment);
// Reads the file; relative paths are taken from its folder. nullopt with "FILE:LINE: problem" in
// `error` when it cannot be read or a line is not an entry.
std::optional<Expectations> readExpectations(const std::filesystem::path& file, std::string& error);

// A text in double quotes with \" \\ \n \t escaped.
std::string quoted(std::string_view text);
// Reads a text in double quotes that starts at `pos` (a '"'), leaving `pos` after its closing
// quote. nullopt with the problem in `error` (and `pos` at it) when it is not closed or holds an
// unknown escape.
std::optional<std::string> unquote(std::string_view line, std::size_t& pos, std::string& error);

}  // namespace lamplight::route
