// The engine log: one list of lines at three levels, written to the console, optionally to a file
// (`--log FILE`), and to any open Capture (tests).
//
// File lines are "frame<TAB>level<TAB>message", the message with backslash, line feed, carriage
// return and tab written as \\, \n, \r, \t, so that every entry is one line. Same build, same
// script, same seed: the same file, byte for byte.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine::log {

enum class Level { Info, Warning, Error };

struct Entry {
  long long frame;
  Level level;
  std::string message;
};

void write(Level level, std::string_view message);
inline void info(std::string_view message) { write(Level::Info, message); }
inline void warning(std::string_view message) { write(Level::Warning, message); }
inline void error(std::string_view message) { write(Level::Error, message); }

const char* levelName(Level level);  // "info", "warning", "error"
std::string escape(std::string_view message);
// `message` with its control characters written as escapes (\n, \r, \t, \xNN) and nothing
// else changed: a problem that quotes names from a file stays one line whatever they hold.
std::string oneLine(std::string_view message);

// The frame number written with each line; the frame loop sets it at the start of every frame.
void setFrame(long long frame);

// Also write every line to `path` (truncated). Returns false, with the reason in `error`, when
// the file cannot be opened. closeFile() flushes and closes it.
bool openFile(const std::string& path, std::string* error = nullptr);
void closeFile();

// Console output on or off (on by default; tests and benchmarks turn it off).
void setConsole(bool on);

// Records every line written while it lives; captures nest. A capture that holds the lines keeps
// them from the console and the file while it lives (the validator turns them into its problems).
class Capture {
 public:
  enum class Mode { Record, Hold };
  explicit Capture(Mode mode = Mode::Record);
  ~Capture();
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;

  const std::vector<Entry>& entries() const { return entries_; }
  std::vector<std::string> messages() const;
  // How many lines had exactly this message (at any level).
  int count(std::string_view message) const;
  bool contains(std::string_view message) const { return count(message) > 0; }
  void clear() { entries_.clear(); }

 private:
  friend void write(Level, std::string_view);
  std::vector<Entry> entries_;
  Mode mode_;
};

}  // namespace engine::log
