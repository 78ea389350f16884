// Runs the game executable headless for tests, as a player's session runs it: a folder of its
// own per test, a resource folder laid together from the game's assets and a fixture's files, a
// settings file and a log, the log read back line by line; and the replay of an input script
// that lamplight-route generated, checked against the expectations beside it.
//
// A test that uses it defines LAMPLIGHT_EXE (the executable's path, `$<TARGET_FILE:lamplight>`)
// and links `route_files` and nlohmann_json; lamplight_test gives LAMPLIGHT_SOURCE_DIR.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "tools/route/expectations.h"
#include "tools/route/resource_layers.h"

#ifndef LAMPLIGHT_EXE
#error "a test that runs the game defines LAMPLIGHT_EXE, the executable's path"
#endif

namespace lamplight::testing {

namespace fs = std::filesystem;

inline const fs::path gameAssets = LAMPLIGHT_SOURCE_DIR "/assets";

inline std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::string shellQuoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// One line of a log file ("FRAME<TAB>LEVEL<TAB>MESSAGE"), its message as the file writes it.
struct LogLine {
  long long frame = 0;
  std::string level;
  std::string message;
};

inline std::vector<LogLine> logLines(const std::string& log) {
  std::vector<LogLine> out;
  std::istringstream in(log);
  for (std::string text; std::getline(in, text);) {
    const auto a = text.find('\t');
    const auto b = text.find('\t', a + 1);
    if (a == std::string::npos || b == std::string::npos) continue;
    out.push_back(
        {std::stoll(text.substr(0, a)), text.substr(a + 1, b - a - 1), text.substr(b + 1)});
  }
  return out;
}

// What a run left: its exit status, its console output and its log file.
struct Outcome {
  int status = -1;
  std::string out, err, log;
  std::vector<LogLine> lines() const { return logLines(log); }
};

// A fresh folder for a test's runs, "lamplight-NAME-PID" in the temporary folder, removed with
// it. The game runs in it, so the relative paths of a run (its log, settings, dumps and
// pictures) land there.
class GameFolder {
 public:
  explicit GameFolder(const std::string& name)
      : dir_(fs::temp_directory_path() / ("lamplight-" + name + "-" + std::to_string(getpid()))) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~GameFolder() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  GameFolder(const GameFolder&) = delete;
  GameFolder& operator=(const GameFolder&) = delete;

  const fs::path& dir() const { return dir_; }
  fs::path operator/(const fs::path& relative) const { return dir_ / relative; }

  // Makes `name` in the folder a resource folder: the game's assets with `layers` laid over
  // them (see layResources); returns its path.
  fs::path resources(const std::vector<ResourceLayer>& layers,
                     const std::string& name = "resources") const {
    std::vector<ResourceLayer> all = {{gameAssets, {}}};
    all.insert(all.end(), layers.begin(), layers.end());
    return layFolders(all, name);
  }
  // Makes `name` in the folder of exactly these layers.
  fs::path layFolders(const std::vector<ResourceLayer>& layers, const std::string& name) const {
    std::string error;
    const fs::path at = dir_ / name;
    fs::remove_all(at);
    if (!layResources(at, layers, error))
      ADD_FAILURE() << "the resource folder cannot be made: " << error;
    return at;
  }

  // Runs the executable in the folder with `args` (each quoted for the shell); `env` goes in
  // front of the command ("SDL_VIDEODRIVER=offscreen", "env -u DISPLAY"). The log is read from
  // `logName` in the folder when one is given.
  Outcome run(const std::vector<std::string>& args, const std::string& logName = "game.log",
              const std::string& env = "") const {
    std::string command =
        "cd " + shellQuoted(dir_.string()) + " && " + env + " " + shellQuoted(LAMPLIGHT_EXE);
    for (const std::string& a : args) command += " " + shellQuoted(a);
    command += " >out.txt 2>err.txt";
    const int raw = std::system(command.c_str());
    Outcome r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = readFile(dir_ / "out.txt");
    r.err = readFile(dir_ / "err.txt");
    if (!logName.empty()) r.log = readFile(dir_ / logName);
    return r;
  }

 private:
  fs::path dir_;
};

// Whether the log shows the messages in this order (others may come between them); on failure
// the message names the first one missing and the line it was looked for after.
inline ::testing::AssertionResult showsInOrder(const std::vector<LogLine>& lines,
                                               const std::vector<std::string>& messages) {
  std::size_t at = 0;
  for (std::size_t m = 0; m < messages.size(); ++m) {
    const std::string wanted = engine::log::escape(messages[m]);
    while (at < lines.size() && lines[at].message != wanted) ++at;
    if (at == lines.size())
      return ::testing::AssertionFailure()
             << "the log has no line \"" << messages[m] << "\""
             << (m ? " after \"" + messages[m - 1] + "\"" : std::string()) << " (expected line "
             << m + 1 << " of " << messages.size() << ")";
    ++at;
  }
  return ::testing::AssertionSuccess();
}

// The frame of the nth line that reads `message` (-1 when there are fewer), and how many do.
inline long long frameOf(const std::vector<LogLine>& lines, const std::string& message,
                         int nth = 1) {
  for (const LogLine& l : lines)
    if (l.message == message && --nth == 0) return l.frame;
  return -1;
}
inline int count(const std::vector<LogLine>& lines, const std::string& message) {
  int n = 0;
  for (const LogLine& l : lines) n += l.message == message;
  return n;
}

// Warnings and errors of a log, one line each with its frame: a playthrough of the shipped scenes
// has none (a stale navigation cache, a missing reference, a refused dialog start, a component
// missing from the scene all show here).
inline std::vector<std::string> complaints(const std::vector<LogLine>& lines) {
  std::vector<std::string> out;
  for (const LogLine& l : lines)
    if (l.level != "info")
      out.push_back(std::to_string(l.frame) + " " + l.level + ": " + l.message);
  return out;
}

// An object of the first scene of a state dump by its path, and whether it is active there.
inline const nlohmann::json* dumpedObject(const nlohmann::json& dump, const std::string& path) {
  for (const auto& o : dump["scenes"][0]["objects"])
    if (o["path"] == path) return &o;
  return nullptr;
}
inline bool dumpedActive(const nlohmann::json& dump, const std::string& path) {
  const nlohmann::json* o = dumpedObject(dump, path);
  return o && (*o)["activeInHierarchy"].get<bool>();
}

// A replay of a generated script.
struct Replay {
  Outcome outcome;
  route::Expectations expected;
  std::string endScene;  // the running scene when the script's last line ran
};

// Replays `script` as the expectations beside it (NAME.expect) say: its resource folders laid
// together in the folder, a new settings store or a copy of the one named, the first scene, fps,
// seed and size; `logName` receives the log. The script is played from a copy that ends by
// writing the state, so that the scene the run ends in can be read.
inline Replay replay(const GameFolder& folder, const fs::path& script,
                     const std::string& logName = "replay.log") {
  Replay r;
  std::string error;
  const fs::path expect = fs::path(script).replace_extension(".expect");
  auto e = route::readExpectations(expect, error);
  if (!e) {
    ADD_FAILURE() << error;
    return r;
  }
  r.expected = *e;
  const std::string tag = fs::path(logName).stem().string();
  std::vector<ResourceLayer> layers;
  for (const fs::path& p : e->resources) layers.push_back({p, {}});
  // Laid together in the folder even when there is one, so that a navigation cache the run
  // builds anew lands there and never in the repository's assets.
  const fs::path resources = folder.layFolders(layers, tag + "-resources");
  const std::string settings = tag + "-settings.json";  // in the folder, where the game runs
  fs::remove(folder / settings);
  if (!e->settings.empty()) fs::copy_file(e->settings, folder / settings);

  // The state when the last line runs: a dump at the same time, after it.
  std::string text = readFile(script);
  std::string last;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("at ", 0) == 0) last = line.substr(3, line.find(' ', 3) - 3);
  const fs::path played = folder / (tag + ".script");
  const std::string dump = tag + "-end.json";
  std::ofstream(played, std::ios::binary) << text << "at " << last << " dump " << dump << "\n";

  std::vector<std::string> args = {"--headless",
                                   "--script",
                                   played.string(),
                                   "--scene",
                                   e->scene,
                                   "--fps",
                                   std::to_string(e->fps),
                                   "--seed",
                                   std::to_string(e->seed),
                                   "--size",
                                   std::to_string(e->width) + "x" + std::to_string(e->height),
                                   "--resources",
                                   resources.string(),
                                   "--settings",
                                   settings,
                                   "--log",
                                   logName};
  if (!e->language.empty()) args.insert(args.end(), {"--language", e->language});
  r.outcome = folder.run(args, logName, "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy");
  const nlohmann::json state = nlohmann::json::parse(readFile(folder / dump), nullptr, false);
  if (state.is_object() && state.contains("scenes") && !state["scenes"].empty())
    r.endScene = state["scenes"][0].value("name", "");
  return r;
}

// The replay exited normally, showed the expected log lines in order and ended in the expected
// scene.
inline ::testing::AssertionResult playedAsRecorded(const Replay& r) {
  if (r.outcome.status != 0)
    return ::testing::AssertionFailure()
           << "the replay exited with " << r.outcome.status << ": " << r.outcome.err;
  if (auto shown = showsInOrder(r.outcome.lines(), r.expected.log); !shown) return shown;
  if (r.endScene != r.expected.end)
    return ::testing::AssertionFailure() << "the replay ended in the scene \"" << r.endScene
                                         << "\", not \"" << r.expected.end << "\"";
  return ::testing::AssertionSuccess();
}

}  // namespace lamplight::testing
