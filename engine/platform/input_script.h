// The input script of headless runs: timed commands that feed the devices and talk to the game.
//
// One command a line, every line "at T COMMAND" (T in seconds of unscaled time); blank lines and
// comments (a word that starts with "#", to the end of the line) are skipped. docs/input-script.md
// is the format's reference. The whole text is parsed up front: a script with a bad line is
// refused as a whole, with one message per bad line naming the file and the line.
#pragma once

#include <cstddef>
#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::platform {

struct ScriptCommand {
  enum class Kind {
    Key,          // code: the key; action Down, Up or Tap
    MouseButton,  // code: the button; action Down, Up or Tap (a click)
    MouseMove,    // value: the movement
    MouseAt,      // value: the position
    Touch,        // id, value: the position; action Down, Move or Up
    Stick,        // code: 0 the left stick, 1 the right; value: its position
    Pad,          // code: the button; action Down or Up
    Message,      // object, operation, text
    Native,       // text: a native message for the advertising SDK's receiver
    Dump,         // text: the file
    Screenshot,   // text: the file
    Quit,
  };
  enum class Action { None, Down, Up, Tap, Move };

  double at = 0;  // seconds of unscaled time
  int line = 0;   // 1-based line in the file
  Kind kind = Kind::Quit;
  Action action = Action::None;
  int code = 0;
  int id = 0;
  glm::vec2 value{0, 0};
  std::string object;
  std::string operation;
  std::string text;
};

class InputScript {
 public:
  InputScript() = default;

  // Parses a whole script. Every bad line adds "FILE:LINE: problem" to `errors`; the result holds
  // the good lines (callers refuse the script when `errors` is not empty).
  static InputScript parse(std::string_view text, const std::string& fileName,
                           std::vector<std::string>& errors);
  // Reads and parses a file; nullopt when it cannot be read (the reason is in `errors`).
  static std::optional<InputScript> load(const std::string& path, std::vector<std::string>& errors);

  const std::string& fileName() const { return fileName_; }
  // The commands by time, then by line: the order in which they run.
  const std::vector<ScriptCommand>& commands() const { return commands_; }

 private:
  std::string fileName_;
  std::vector<ScriptCommand> commands_;
};

// The longest line the native host may send, in bytes (its line break not counted).
inline constexpr std::size_t maxHostLine = 4096;

// One line from the native host: "message OBJECT OPERATION TEXT" or "native TEXT", written as
// those script commands are, without their time. Nothing else is taken: the result is a Message
// or a Native command, or nullopt with the problem in `error`. Blank and comment lines give
// nullopt with an empty `error`. Lines longer than maxHostLine are refused.
std::optional<ScriptCommand> parseHostLine(std::string_view line, std::string& error);

}  // namespace engine::platform
