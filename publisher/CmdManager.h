// The native commands by word, and the format of a command message.
//
// A message is cut into lines at every carriage return and line feed, empty pieces dropped. In a
// line the word is the text before the first space and the value everything after that space
// (possibly empty, possibly with more spaces); a line without a space carries no command. Words
// are compared byte for byte. The commands: "SetPlatform" (SetPlatform) and "EyePanel"
// (EyePanel).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace AdEvent {

class ICmdExecutor;

class CmdManager final {
 public:
  CmdManager() = delete;

  // A command word.
  class CmdKey {
   public:
    explicit CmdKey(std::string key) : key(std::move(key)) {}
    const std::string key;
    const std::string& ToString() const { return key; }
  };

  // One command line of a message.
  struct Line {
    std::string word;
    std::string value;
  };

  // Every command by its word, in this order: SetPlatform, EyePanel. Built on first use.
  static const std::vector<std::pair<std::string, std::unique_ptr<ICmdExecutor>>>& Executors();
  // The executor of a word; false (and `executor` untouched) when there is none.
  static bool TryGetExecutor(std::string_view key, ICmdExecutor*& executor);
  // The lines of a message that carry a command word, in order (the word may be unknown).
  static std::vector<Line> Lines(std::string_view message);
};

}  // namespace AdEvent
