/*
 * Passes each message through write() to the registered captures first, then to the console and
 * the log file unless a capture holds it back. The functions share one State, created on first
 * use, with the current frame number, the console switch, the file stream and the list of
 * captures. A line is stamped with the frame last given to setFrame(), or 0 before that.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace engine::log {
namespace {

struct State {
  long long frame = 0;
  bool console = true;
  std::ofstream file;
  // Not owned: a Capture adds itself when constructed and removes itself when destroyed.
  std::vector<Capture*> captures;
};

State& state() {
  static State s;
  return s;
}

}  // namespace

const char* levelName(Level level) {
  switch (level) {
    case Level::Info:
      return "info";
    case Level::Warning:
      return "warning";
    case Level::Error:
      return "error";
  }
  return "info";
}

// Doubling the backslash keeps a real line feed (\n) distinct from a typed backslash and n (\\n).
std::string escape(std::string_view message) {
  std::string out;
  out.reserve(message.size());
  for (char c : message) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string oneLine(std::string_view message) {
  std::string out;
  out.reserve(message.size());
  for (char c : message) {
    // Where char is signed, bytes from 0x80 up are negative and would fail the test below;
    // unsigned, they pass, so UTF-8 text is kept.
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u != 0x7f) {
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else {
      char escaped[8];
      // Four characters and the terminator: byte 0x1b becomes \x1b.
      std::snprintf(escaped, sizeof escaped, "\\x%02x", u);
      out += escaped;
    }
  }
  return out;
}

void write(Level level, std::string_view message) {
  State& s = state();
  // One holding capture is enough, even an outer one around a recording one; every registered
  // capture still gets the line.
  const bool held = std::any_of(s.captures.begin(), s.captures.end(),
                                [](const Capture* c) { return c->mode_ == Capture::Mode::Hold; });
  for (Capture* c : s.captures) c->entries_.push_back({s.frame, level, std::string(message)});
  if (held) return;
  if (s.console) {
    std::FILE* out = level == Level::Info ? stdout : stderr;
    // A string_view need not end in a null, so the length is passed along.
    std::fprintf(out, "[%lld] %s: %.*s\n", s.frame, levelName(level), static_cast<int>(message.size()),
                 message.data());
  }
  if (s.file.is_open()) {
    s.file << s.frame << '\t' << levelName(level) << '\t' << escape(message) << '\n';
    // Flushed per line so that a crash keeps everything logged before it.
    s.file.flush();
  }
}

void setFrame(long long frame) { state().frame = frame; }

bool openFile(const std::string& path, std::string* error) {
  State& s = state();
  // An earlier log file is closed even if the new one then fails to open. close() sets the fail
  // state when nothing was open, and clear() removes it.
  s.file.close();
  s.file.clear();
  s.file.open(path, std::ios::out | std::ios::trunc | std::ios::binary);
  if (!s.file.is_open()) {
    if (error) *error = "cannot open log file \"" + path + "\" for writing";
    return false;
  }
  return true;
}

void closeFile() {
  State& s = state();
  if (s.file.is_open()) s.file.close();
}

void setConsole(bool on) { state().console = on; }

Capture::Capture(Mode mode) : mode_(mode) { state().captures.push_back(this); }

Capture::~Capture() {
  auto& c = state().captures;
  // Removed by pointer, not popped from the end, so captures may end in any order.
  c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

std::vector<std::string> Capture::messages() const {
  std::vector<std::string> out;
  out.reserve(entries_.size());
  for (auto& e : entries_) out.push_back(e.message);
  return out;
}

int Capture::count(std::string_view message) const {
  return static_cast<int>(
      std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.message == message; }));
}

}  // namespace engine::log
