// The desktop native host: lines that a program around the game sends while it runs, from
// standard input ("-") or from a named pipe or file given on the command line
// (docs/native-host.md).
//
// Each line is "message OBJECT OPERATION TEXT" (a by-name message, as the input script's
// `message` sends it) or "native TEXT" (a native message for the advertising SDK's receiver),
// and nothing else. Lines are read on the main thread once per frame, at the input step, without
// waiting: what has arrived is handled, at most maxLinesPerFrame lines a frame, the rest in the
// next frames; nothing is taken before the first scene has loaded. A line longer than
// engine::platform::maxHostLine bytes, or one that is neither form, is a warning and is skipped.
// A pipe whose writers have all gone is kept open for the next writer; standard input and files
// end at their end.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/subscribers.h"
#include "engine/platform/script_runner.h"

namespace engine {
class Engine;
namespace input {
class Devices;
}
}  // namespace engine

namespace lamplight {

class HostLines {
 public:
  static constexpr int maxLinesPerFrame = 64;

  // Opens the source ("-" for standard input). nullptr, with the reason in `error`, when it
  // cannot be opened or is a folder.
  static std::unique_ptr<HostLines> open(const std::string& path, std::string& error);
  ~HostLines();
  HostLines(const HostLines&) = delete;
  HostLines& operator=(const HostLines&) = delete;

  // Reads and handles the lines at the engine's input step from now on.
  void attach(engine::Engine& engine);

  // One frame's reading: handles the complete lines that have arrived.
  void poll();

 private:
  HostLines(int fd, bool owned, bool pipe, std::string name);
  // A complete line read but not yet handled; an overlong one keeps only its length.
  struct Line {
    std::string text;
    std::size_t overlongBytes = 0;
  };
  void handle(const Line& line);
  // Reads what has arrived, one chunk at most; returns the bytes read (0: nothing came).
  std::size_t readSome();

  int fd_;
  bool owned_;  // opened here (closed by the destructor); standard input is not
  bool pipe_;   // a named pipe: no writer is not its end
  bool ended_ = false;
  std::string name_;
  std::string pending_;     // the start of a line whose end has not arrived
  bool overlong_ = false;   // the pending line is too long; skipped up to its end
  std::size_t overlongBytes_ = 0;
  int lineNumber_ = 0;
  std::deque<Line> queued_;  // complete lines beyond what the frames have handled so far
  std::unique_ptr<engine::platform::ScriptRunner> runner_;
  engine::Engine* engine_ = nullptr;  // the engine whose input step reads the lines
  engine::Lifetime lifetime_;  // ends the reading with this object
};

}  // namespace lamplight
