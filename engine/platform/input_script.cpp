/*
 * Turns script text into typed commands, sorted by time. The file parser and the host-line parser
 * both hand a Words cursor to parseCommand, which pulls words off it one after another, so the
 * order of its calls is the grammar. A problem inside a line is thrown as BadLine and caught by
 * the parser that began the line, which turns it into error text. The file parser then goes on
 * with the next line, so good commands and errors can come back together. Nothing touches a device
 * here: names become codes and numbers are range-checked, and ScriptRunner acts on them later.
 */
#include "engine/platform/input_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/resources.h"
#include "engine/input/gamepad.h"
#include "engine/input/keyboard.h"
#include "engine/input/mouse.h"
#include "engine/reflect/type.h"

namespace engine::platform {
namespace {

using Kind = ScriptCommand::Kind;
using Action = ScriptCommand::Action;

// A bad line: the message becomes "FILE:LINE: message".
struct BadLine {
  // Holds no position: parse puts the file and line in front, parseHostLine passes the message on
  // bare.
  std::string message;
};

std::string inQuotes(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Gives "" when nearestName returns nothing, so callers append the result without a check.
std::string hint(std::string_view word, const std::vector<std::string>& known) {
  std::string near = reflect::nearestName(std::string(word), known);
  return near.empty() ? "" : " (did you mean " + inQuotes(near) + "?)";
}

std::string listOf(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

// A carriage return is not a space here, so both parsers strip a final one before they build a
// Words.
bool isSpace(char c) { return c == ' ' || c == '\t'; }

// Walks one line word by word; a word that starts with '#' ends the line.
class Words {
 public:
  explicit Words(std::string_view line) : line_(line) {}

  // Also moves the cursor to the next word's first character. Since '#' is tested only there, a
  // word such as a#b stays whole.
  bool atEnd() {
    skipSpace();
    return pos_ >= line_.size() || line_[pos_] == '#';
  }
  // The next word, or "" at the end of the line.
  std::string_view next() {
    if (atEnd()) return {};
    std::size_t start = pos_;
    while (pos_ < line_.size() && !isSpace(line_[pos_])) ++pos_;
    return line_.substr(start, pos_ - start);
  }
  // The next word, which may be written in double quotes to hold spaces.
  std::string nextMaybeQuoted() {
    if (atEnd()) return {};
    if (line_[pos_] != '"') return std::string(next());
    // There is no escape for a quote inside a name. In "Big Lamp" the opening quote is at 0 and
    // the closing one at 9, so the word is the 8 characters from 1 and the cursor goes on at 10.
    std::size_t close = line_.find('"', pos_ + 1);
    if (close == std::string_view::npos) throw BadLine{"a quoted name has no closing \""};
    std::string word(line_.substr(pos_ + 1, close - pos_ - 1));
    pos_ = close + 1;
    if (pos_ < line_.size() && !isSpace(line_[pos_]))
      throw BadLine{"a quoted name must be followed by a space"};
    // An empty result means "no word" to the caller, so an empty pair of quotes must fail here
    // with its own message.
    if (word.empty()) throw BadLine{"a quoted name is empty"};
    return word;
  }
  // Everything after the separating spaces, verbatim ('#' included).
  std::string_view rest() {
    // Moves past the spaces but not past the text, so atEnd() can still be false afterwards.
    skipSpace();
    return line_.substr(std::min(pos_, line_.size()));
  }
  // The rest up to a comment, without the spaces around it (file names).
  std::string restUntilComment() {
    skipSpace();
    std::size_t end = pos_;
    for (std::size_t i = pos_; i < line_.size(); ++i) {
      // Only a '#' after a space starts a comment: a#1.png is kept whole. Looking at i - 1 needs a
      // character before the cursor, which holds because the command's name has been read by then.
      if (line_[i] == '#' && isSpace(line_[i - 1])) break;
      end = i + 1;
    }
    while (end > pos_ && isSpace(line_[end - 1])) --end;
    std::string out(line_.substr(pos_, end - pos_));
    // Consumes the comment as well, so nothing of the line is left to read.
    pos_ = line_.size();
    return out;
  }

 private:
  void skipSpace() {
    while (pos_ < line_.size() && isSpace(line_[pos_])) ++pos_;
  }
  // A view, not a copy: the text must outlive the cursor and the views that next() and rest()
  // return. Copying a Words is therefore a cheap way to look ahead.
  std::string_view line_;
  std::size_t pos_ = 0;
};

std::string_view need(Words& w, const char* what) {
  std::string_view word = w.next();
  if (word.empty()) throw BadLine{std::string("missing ") + what};
  return word;
}

double number(std::string_view word, const char* what) {
  double v = 0;
  // from_chars ignores the locale and stops at the first character it can't use, so comparing
  // `end` refuses "1.5s". It does accept "inf" and "nan", which is why the value must also be
  // finite.
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
  if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(v))
    throw BadLine{std::string(what) + " must be a number, not " + inQuotes(word)};
  return v;
}

int integer(std::string_view word, const char* what) {
  int v = 0;
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
  // "2.5" stops at the point and fails the end test; a value too large for an int sets ec.
  // Negative numbers pass.
  if (ec != std::errc() || end != word.data() + word.size())
    throw BadLine{std::string(what) + " must be a whole number, not " + inQuotes(word)};
  return v;
}

// Screen points and movements in pixels: far beyond any screen, yet a float holds them exactly
// enough, and nothing that adds them up (the view's turn) runs out of range.
constexpr double maxPixels = 1000000;

glm::vec2 pair(Words& w, const char* first, const char* second) {
  auto coordinate = [&](const char* what) {
    const std::string_view word = need(w, what);
    const double v = number(word, what);
    if (std::abs(v) > maxPixels)
      throw BadLine{std::string(what) + " must lie between -1000000 and 1000000 pixels, not " +
                    inQuotes(word)};
    return static_cast<float>(v);
  };
  // Each call takes the next word off the line, so X must be read before Y.
  const float x = coordinate(first);
  const float y = coordinate(second);
  return {x, y};
}

// Takes a possibly empty word, so that a missing action can be reported with the list of allowed
// ones. `names` is complete by the time of the throw, because every candidate has failed by then.
Action action(std::string_view word,
              std::initializer_list<std::pair<const char*, Action>> allowed) {
  std::vector<std::string> names;
  for (auto& [name, a] : allowed) {
    if (word == name) return a;
    names.emplace_back(name);
  }
  throw BadLine{
      (word.empty() ? std::string("missing ") + listOf(names)
                    : "expected " + listOf(names) + ", not " + inQuotes(word) + hint(word, names))};
}

// The text of a message: "\n" is a line feed, "\r" a carriage return, "\t" a tab, "\\" a
// backslash.
std::string unescape(std::string_view raw) {
  std::string out;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] != '\\') {
      out += raw[i];
      continue;
    }
    // '\0' stands for "nothing follows the backslash"; the default case uses it to choose between
    // its two messages.
    char c = i + 1 < raw.size() ? raw[i + 1] : '\0';
    switch (c) {
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 't':
        out += '\t';
        break;
      case '\\':
        out += '\\';
        break;
      default:
        throw BadLine{c ? std::string("unknown escape \\") + c +
                              " in the message text (use \\n, \\r, \\t or \\\\)"
                        : "the message text ends in a lone \\ (write \\\\ for a backslash)"};
    }
    // Skips the escaped character, while the loop's own step skips the backslash. In the three
    // characters \\n the first two give one backslash and the n is then plain text.
    ++i;
  }
  return out;
}

// Serves only the suggestion for an unknown command. What is accepted is decided by the if chain
// in parseCommand, so a new command belongs in both.
const std::vector<std::string>& commandNames() {
  static const std::vector<std::string> names = {
      "key", "mouse", "touch", "stick", "pad", "message", "native", "dump", "screenshot", "quit"};
  return names;
}

// Leaves `at` and `line` to the caller. When it throws, `c` may be half filled and has to be
// dropped.
void parseCommand(Words& w, ScriptCommand& c) {
  std::string_view name = need(w, "a command after the time");
  if (name == "key") {
    c.kind = Kind::Key;
    std::string_view key = need(w, "the key's name");
    auto k = input::keyFromName(key);
    if (!k) throw BadLine{"unknown key " + inQuotes(key) + hint(key, input::keyNames())};
    c.code = static_cast<int>(*k);
    c.action = action(w.next(), {{"down", Action::Down}, {"up", Action::Up}, {"tap", Action::Tap}});
  } else if (name == "mouse") {
    std::string_view what = need(w, "left, right, move or at");
    if (what == "move") {
      c.kind = Kind::MouseMove;
      c.value = pair(w, "DX", "DY");
    } else if (what == "at") {
      c.kind = Kind::MouseAt;
      c.value = pair(w, "X", "Y");
    } else if (auto b = input::mouseButtonFromName(what)) {
      c.kind = Kind::MouseButton;
      c.code = static_cast<int>(*b);
      // A click is stored as Tap, so the runner releases the button in the next frame, as it does
      // for a tapped key.
      c.action =
          action(w.next(), {{"down", Action::Down}, {"up", Action::Up}, {"click", Action::Tap}});
    } else {
      throw BadLine{"expected left, right, move or at after mouse, not " + inQuotes(what) +
                    hint(what, {"left", "right", "move", "at"})};
    }
  } else if (name == "touch") {
    c.kind = Kind::Touch;
    c.id = integer(need(w, "the finger's ID"), "the finger's ID");
    c.action =
        action(w.next(), {{"down", Action::Down}, {"move", Action::Move}, {"up", Action::Up}});
    // All three actions need a position, "up" included.
    c.value = pair(w, "X", "Y");
  } else if (name == "stick") {
    c.kind = Kind::Stick;
    // "stick X Y" is the left stick; "stick left X Y" and "stick right X Y" name the stick.
    std::string_view word = need(w, "X, or left or right");
    if (word == "left" || word == "right") {
      c.code = word == "right" ? 1 : 0;
      word = need(w, "X");
    }
    // X is already in `word`, so only the second pass reads another one. "stick right 0.5 -1" sets
    // code 1, then value (0.5, -1); a value beyond 1 either way is refused, not clamped.
    for (int axis = 0; axis < 2; ++axis) {
      const char* what = axis == 0 ? "X" : "Y";
      if (axis == 1) word = need(w, what);
      const double v = number(word, what);
      if (std::abs(v) > 1)
        throw BadLine{std::string("the stick's ") + what + " lies between -1 and 1, not " +
                      inQuotes(word)};
      c.value[axis] = static_cast<float>(v);
    }
  } else if (name == "pad") {
    c.kind = Kind::Pad;
    std::string_view button = need(w, "the button's name");
    auto b = input::padButtonFromName(button);
    if (!b)
      throw BadLine{"unknown pad button " + inQuotes(button) +
                    hint(button, input::padButtonNames())};
    c.code = static_cast<int>(*b);
    c.action = action(w.next(), {{"down", Action::Down}, {"up", Action::Up}, {"tap", Action::Tap}});
  } else if (name == "message") {
    c.kind = Kind::Message;
    c.object = w.nextMaybeQuoted();
    if (c.object.empty()) throw BadLine{"missing the scene object of the message"};
    c.operation = std::string(need(w, "the operation of the message"));
    // The text runs to the end of the line: '#' and spaces are part of it.
    c.text = unescape(w.rest());
    // Must return before the check for leftover words: rest() leaves the cursor in front of the
    // text, which would count as unexpected.
    return;
  } else if (name == "native") {
    c.kind = Kind::Native;
    // Like a message's text, to the end of the line; it may be empty.
    c.text = unescape(w.rest());
    return;
  } else if (name == "dump" || name == "screenshot") {
    c.kind = name == "dump" ? Kind::Dump : Kind::Screenshot;
    c.text = w.restUntilComment();
    if (c.text.empty()) throw BadLine{"missing the file to write"};
    return;
  } else if (name == "quit") {
    c.kind = Kind::Quit;
  } else {
    throw BadLine{"unknown command " + inQuotes(name) + hint(name, commandNames())};
  }
  // Refuses "quit now", while a trailing comment passes because atEnd() stops at '#'.
  if (!w.atEnd()) throw BadLine{"unexpected " + inQuotes(w.next()) + " after the command"};
}

}  // namespace

InputScript InputScript::parse(std::string_view text, const std::string& fileName,
                               std::vector<std::string>& errors) {
  InputScript script;
  script.fileName_ = fileName;
  // Some editors begin a UTF-8 file with a byte-order mark; it is no part of the first line.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  int lineNumber = 0;
  std::size_t pos = 0;
  // With "<=", text that ends in a line feed gets one more pass over an empty last line, which is
  // skipped as blank.
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    // Counted before blank lines are skipped, so the numbers match the file.
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    Words w(line);
    if (w.atEnd()) continue;
    // Caught line by line, so one pass reports every bad line. The command is added only after it
    // has parsed fully, so a bad line leaves none behind.
    try {
      ScriptCommand c;
      c.line = lineNumber;
      std::string_view at = w.next();
      if (at != "at") throw BadLine{"a command line starts with \"at T\", not " + inQuotes(at)};
      std::string_view time = need(w, "the time after at");
      c.at = number(time, "the time");
      if (c.at < 0) throw BadLine{"the time must not be negative"};
      parseCommand(w, c);
      script.commands_.push_back(std::move(c));
    } catch (const BadLine& bad) {
      errors.push_back(fileName + ":" + std::to_string(lineNumber) + ": " + bad.message);
    }
    if (end == text.size()) break;
  }
  // ScriptRunner stops at the first command that is not yet due, so times must ascend. The sort is
  // stable to keep commands of equal time in file order.
  std::stable_sort(script.commands_.begin(), script.commands_.end(),
                   [](const ScriptCommand& a, const ScriptCommand& b) { return a.at < b.at; });
  return script;
}

std::optional<InputScript> InputScript::load(const std::string& path,
                                             std::vector<std::string>& errors) {
  std::string why;
  const std::optional<std::string> content = readWholeFile(path, why, {.limit = maxScriptBytes});
  if (!content) {
    errors.push_back("cannot read the input script " + inQuotes(path) + ": " + why);
    return std::nullopt;
  }
  return parse(*content, path, errors);
}

std::optional<ScriptCommand> parseHostLine(std::string_view line, std::string& error) {
  error.clear();
  if (line.size() > maxHostLine) {
    error = "a line of " + std::to_string(line.size()) + " bytes is longer than " +
            std::to_string(maxHostLine);
    return std::nullopt;
  }
  // The text of a message runs to the end of the line, so a carriage return left here would become
  // part of it.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  Words w(line);
  if (w.atEnd()) return std::nullopt;
  // Reads the name on a copy, because parseCommand must find it again at the start of `w`.
  Words peek = w;
  const std::string_view name = peek.next();
  if (name != "message" && name != "native") {
    error = "the native host sends \"message OBJECT OPERATION TEXT\" or \"native TEXT\", not " +
            inQuotes(name) + hint(name, {"message", "native"});
    return std::nullopt;
  }
  try {
    // Its time and line keep their default of 0, since a host line has neither.
    ScriptCommand c;
    parseCommand(w, c);
    return c;
  } catch (const BadLine& bad) {
    error = bad.message;
    return std::nullopt;
  }
}

}  // namespace engine::platform
