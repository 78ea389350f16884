/*
 * Turns a route's text into its run settings and steps, or into a list of problems with their
 * places. readRoute cuts the text into lines, splits each into words and hands them, through a
 * Words cursor, to readSetting or readStep, as the line's first word decides. Whatever is wrong in
 * a line is thrown as a BadStep, which readRoute catches and files before it goes on, so one pass
 * reports at most one problem a line but covers the whole text. Settings have to precede the
 * steps, since readStep accepts or refuses input by the gamepad setting read so far.
 */
#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>

#include "app/translation_options.h"
#include "engine/platform/input_script.h"
#include "engine/reflect/type.h"
#include "tools/route/route.h"

namespace lamplight::route {
namespace {

struct Token {
  std::string text;
  Place at;
  // Lets a step take the raw text of its line from this word on; a quoted word's text has its
  // escapes resolved, so its length says nothing about the line.
  std::size_t byte = 0;  // where it starts in its line
  // A quoted word is not matched as a keyword or option, which is how an object named like one can
  // still be a target.
  bool quoted = false;
};

// A problem of one line, at a place in it.
struct BadStep {
  Place at;
  std::string message;
};

// Counts characters, not bytes, from 1: UTF-8 continuation bytes (10xxxxxx) are skipped. In "é x"
// the x is at byte 3 but in column 3, as é takes two bytes.
int columnOf(std::string_view line, std::size_t byte) {
  int column = 1;
  for (std::size_t i = 0; i < byte && i < line.size(); ++i)
    if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80) ++column;
  return column;
}

// A carriage return is not a space here; readRoute strips it from the line's end before the words
// are split.
bool isSpace(char c) { return c == ' ' || c == '\t'; }

// Splits a line into words; a word in double quotes may hold spaces and the escapes \" \\ \n
// \t; a word that starts with '#' outside quotes ends the line.
std::vector<Token> tokens(std::string_view line, int number) {
  std::vector<Token> out;
  std::size_t i = 0;
  while (true) {
    while (i < line.size() && isSpace(line[i])) ++i;
    // The '#' is looked for only where a word would start, so "door#2" stays one word.
    if (i >= line.size() || line[i] == '#') break;
    Token t;
    t.at = {number, columnOf(line, i)};
    t.byte = i;
    if (line[i] == '"') {
      t.quoted = true;
      std::string problem;
      // Moves i on past the quoted text; on failure i is where the problem's column is taken from,
      // held to the line's length.
      auto text = unquote(line, i, problem);
      if (!text) throw BadStep{{number, columnOf(line, std::min(i, line.size()))}, problem};
      t.text = std::move(*text);
      if (i < line.size() && !isSpace(line[i]))
        throw BadStep{{number, columnOf(line, i)}, "a space must follow the closing \""};
    } else {
      const std::size_t start = i;
      while (i < line.size() && !isSpace(line[i])) ++i;
      t.text = std::string(line.substr(start, i - start));
    }
    out.push_back(std::move(t));
  }
  return out;
}

// The rest of a line from a byte on, up to a comment (a '#' after a space), trimmed.
std::string restOfLine(std::string_view line, std::size_t from) {
  std::size_t end = line.size();
  for (std::size_t i = from; i < line.size(); ++i)
    if (line[i] == '#' && (i == 0 || isSpace(line[i - 1]))) {
      end = i;
      break;
    }
  // The scan starts at `from`, so `end` is below it only when `from` is past the line's end; the
  // two min calls then give an empty result instead of a negative length.
  std::string_view rest = line.substr(std::min(from, line.size()), end - std::min(from, end));
  while (!rest.empty() && isSpace(rest.front())) rest.remove_prefix(1);
  while (!rest.empty() && isSpace(rest.back())) rest.remove_suffix(1);
  return std::string(rest);
}

std::string inQuotes(const std::string& s) { return "\"" + s + "\""; }

// Gives text to append to a message as it stands: empty when no known word is near enough.
std::string hint(const std::string& word, const std::vector<std::string>& known) {
  const std::string near = engine::reflect::nearestName(word, known);
  return near.empty() ? "" : " (did you mean " + inQuotes(near) + "?)";
}

// The whole word must be the number: "5s" is refused because parsing stops before the s.
// from_chars also reads "inf" and "nan", which the isfinite test turns away. The bounds themselves
// are allowed.
double number(const Token& t, const char* what, double low, double high) {
  double v = 0;
  const char* end = t.text.data() + t.text.size();
  auto [p, ec] = std::from_chars(t.text.data(), end, v);
  if (t.text.empty() || ec != std::errc() || p != end || !std::isfinite(v))
    throw BadStep{t.at, std::string(what) + " must be a number, not " + inQuotes(t.text)};
  if (v < low || v > high)
    throw BadStep{t.at, std::string(what) + " must lie between " + std::to_string(int(low)) +
                            " and " + std::to_string(static_cast<long long>(high)) + ", not " +
                            t.text};
  return v;
}

// Works in long long so that the seed's full 32-bit range can be checked before it is narrowed.
// "1.5" is refused, as parsing stops at the point.
long long whole(const Token& t, const char* what, long long low, long long high) {
  long long v = 0;
  const char* end = t.text.data() + t.text.size();
  auto [p, ec] = std::from_chars(t.text.data(), end, v);
  if (t.text.empty() || ec != std::errc() || p != end)
    throw BadStep{t.at, std::string(what) + " must be a whole number, not " + inQuotes(t.text)};
  if (v < low || v > high)
    throw BadStep{t.at, std::string(what) + " must lie between " + std::to_string(low) + " and " +
                            std::to_string(high) + ", not " + t.text};
  return v;
}

// Zero is allowed here, unlike for the limit option, where zero stands for the default.
double seconds(const Token& t) {
  const double s = number(t, "the seconds", 0, 1e6);
  return s;
}

// Reads a line's words in order.
class Words {
 public:
  // `end` is the place just past the line's last character, where a missing word is reported: for
  // "walk to" that is column 8.
  Words(std::vector<Token> tokens, Place end) : tokens_(std::move(tokens)), end_(end) {}
  bool atEnd() const { return next_ >= tokens_.size(); }
  // Must not be called at the end of the words; test atEnd first.
  const Token& peek() const { return tokens_[next_]; }
  // The reference stays good while later words are taken, since the tokens are not changed after
  // construction; readStep relies on this for its first word. `what` completes the message
  // "expected ... at the end of the line".
  const Token& take(const char* what) {
    if (atEnd()) throw BadStep{end_, std::string("expected ") + what + " at the end of the line"};
    return tokens_[next_++];
  }
  // Leaves the cursor where it is when the word does not match, so the caller can try another
  // reading.
  bool takeIf(std::string_view word) {
    if (atEnd() || tokens_[next_].quoted || tokens_[next_].text != word) return false;
    ++next_;
    return true;
  }
  void expect(std::string_view word, const char* after) {
    const Token& t = take(("\"" + std::string(word) + "\"").c_str());
    if (t.quoted || t.text != word)
      throw BadStep{t.at, "expected \"" + std::string(word) + "\" after " + after + ", not " +
                              inQuotes(t.text)};
  }
  std::size_t position() const { return next_; }
  const std::vector<Token>& all() const { return tokens_; }

 private:
  std::vector<Token> tokens_;
  std::size_t next_ = 0;
  Place end_;
};

// Used only to suggest a word for an unknown step; a new step needs its branch in readStep as
// well.
const std::vector<std::string> stepWords = {"walk", "run",   "look",   "click",     "tap",
                                            "key",  "mouse", "touch",  "stick",     "pad",
                                            "hold", "wait",  "expect", "screenshot"};
// Decides in readRoute which lines are settings. A word added here needs a branch in readSetting
// too, or its line alone would pass without setting anything.
const std::vector<std::string> settingWords = {"scene", "resources", "settings", "seed",
                                               "fps",   "size",      "language", "controls"};

// Trailing options of steps that can fail: "within M", "limit S", "by stick".
void options(Words& w, Step& s, bool walk) {
  // Options may stand in any order, and a repeated one overrides the earlier. The lower bounds of
  // 0.001 and 0.01 keep 0 free to mean "not given", for which the default applies.
  while (!w.atEnd()) {
    const Token& t = w.take("an option");
    if (!t.quoted && t.text == "limit") {
      s.limit = number(w.take("the seconds after limit"), "the limit", 0.001, 1e6);
    } else if (walk && !t.quoted && t.text == "within") {
      s.within = number(w.take("the metres after within"), "the distance", 0.01, 1e4);
    } else if (walk && !t.quoted && t.text == "by") {
      w.expect("stick", "by");
      s.stick = true;
    } else {
      std::vector<std::string> known = {"limit"};
      if (walk) known.insert(known.end(), {"within", "by"});
      std::string list;
      for (const std::string& k : known) list += (list.empty() ? "" : ", ") + k;
      throw BadStep{t.at, "unexpected " + inQuotes(t.text) + " (the options here are " + list +
                              ")" + hint(t.text, known)};
    }
  }
}

// Checks an input-script command ("key w down") with the script's own reader, so that names
// and numbers mean what they mean there.
void checkInput(const std::string& command, Place at) {
  std::vector<std::string> errors;
  // "at 0 " makes the command a complete script line. The parsed script is dropped; only its
  // errors matter here.
  engine::platform::InputScript::parse("at 0 " + command, "route", errors);
  if (errors.empty()) return;
  std::string message = errors.front();
  // The script reader's own file and line would mislead, as it saw a single made-up line; they are
  // cut off and the step's place is used instead.
  const std::string prefix = "route:1: ";
  if (message.rfind(prefix, 0) == 0) message = message.substr(prefix.size());
  throw BadStep{at, message};
}

// Reads one step and insists that all of its words are used. `gamepad` narrows what is accepted:
// keys, the mouse and touches are refused, and hold names a pad button instead of a key.
Step readStep(std::string_view line, Words& w, bool gamepad) {
  Step s;
  const Token& first = w.take("a step");
  s.at = first.at;
  s.line = restOfLine(line, 0);
  const std::string& word = first.text;
  // Keeps the target's own place beside its text, so that a later message can point at the target
  // and not at the step's first word.
  auto target = [&](const char* what) {
    const Token& t = w.take(what);
    s.target = t.text;
    s.targetAt = t.at;
  };
  if (first.quoted) throw BadStep{first.at, "a step starts with a word, not a text in quotes"};
  if (word == "walk" || word == "run") {
    s.kind = Step::Kind::Walk;
    s.run = word == "run";
    w.expect("to", word.c_str());
    target("the object to go to");
    options(w, s, true);
  } else if (word == "look") {
    s.kind = Step::Kind::Look;
    w.expect("at", "look");
    target("the object to look at");
    options(w, s, false);
  } else if (word == "click") {
    s.kind = Step::Kind::Click;
    // Only an unquoted right picks the button: `click right door` clicks door with the right
    // button, while `click "right"` clicks something named right.
    s.right = w.takeIf("right");
    if (gamepad && s.right)
      throw BadStep{first.at, "a gamepad route (controls gamepad) has no right mouse button"};
    // The target is optional, so an unquoted limit is taken as the option: `click limit 5` has no
    // target and waits up to 5 seconds. The test for the end comes first because peek needs a
    // word.
    if (!w.atEnd() && !(w.peek().text == "limit" && !w.peek().quoted)) target("");
    options(w, s, false);
  } else if (word == "tap") {
    if (gamepad) throw BadStep{first.at, "a gamepad route (controls gamepad) gives no touch input"};
    s.kind = Step::Kind::Tap;
    target("the element to touch");
    options(w, s, false);
  } else if (word == "key" || word == "mouse" || word == "touch" || word == "stick" ||
             word == "pad") {
    if (gamepad && (word == "key" || word == "mouse" || word == "touch"))
      throw BadStep{first.at, "a gamepad route (controls gamepad) gives no " + word +
                                  " input: use pad or stick"};
    s.kind = Step::Kind::Input;
    // The command is kept as raw text, not rebuilt from the words, so the script gets exactly what
    // was written, less any comment. The words are then used up so that the check for leftovers
    // passes.
    s.command = restOfLine(line, first.byte);
    checkInput(s.command, first.at);
    while (!w.atEnd()) w.take("");
  } else if (word == "hold") {
    s.kind = Step::Kind::Hold;
    const Token& key = w.take(gamepad ? "the pad button to hold" : "the key to hold");
    // Only the name is in question, so it is tried in a press: `hold w 2` checks "key w down".
    checkInput((gamepad ? "pad " : "key ") + key.text + " down", key.at);
    s.command = key.text;
    s.seconds = seconds(w.take("the seconds to hold it"));
  } else if (word == "wait") {
    if (w.takeIf("until")) {
      // Log and scene are keywords only without quotes; `wait until "log" active` waits for an
      // object named log.
      const Token& what = w.take("log, scene or an object after wait until");
      if (!what.quoted && what.text == "log") {
        s.kind = Step::Kind::WaitLog;
        const Token& text = w.take("the log line in double quotes");
        if (!text.quoted)
          throw BadStep{text.at, "the log line is written in double quotes: \"" + text.text + "\""};
        s.target = text.text;
        s.targetAt = text.at;
      } else if (!what.quoted && what.text == "scene") {
        s.kind = Step::Kind::WaitScene;
        target("the scene's name");
      } else {
        s.kind = Step::Kind::WaitObject;
        s.target = what.text;
        s.targetAt = what.at;
        const Token& state = w.take("active or inactive");
        if (state.quoted || (state.text != "active" && state.text != "inactive"))
          throw BadStep{state.at, "expected active or inactive after the object, not " +
                                      inQuotes(state.text) +
                                      hint(state.text, {"active", "inactive"})};
        s.active = state.text == "active";
      }
      options(w, s, false);
    } else {
      s.kind = Step::Kind::Wait;
      s.seconds = seconds(w.take("the seconds to wait, or until"));
    }
  } else if (word == "expect") {
    s.kind = Step::Kind::ExpectLog;
    w.expect("log", "expect");
    const Token& text = w.take("the log line in double quotes");
    if (!text.quoted)
      throw BadStep{text.at, "the log line is written in double quotes: \"" + text.text + "\""};
    s.target = text.text;
    s.targetAt = text.at;
  } else if (word == "screenshot") {
    s.kind = Step::Kind::Screenshot;
    // Raw text again, so a file name with spaces needs no quotes. Adding the word's length to its
    // start is right only because a quoted first word was refused above.
    s.target = restOfLine(line, first.byte + first.text.size());
    if (s.target.empty()) throw BadStep{first.at, "expected the picture's file after screenshot"};
    // The raw text carries no place of its own, so the first word after screenshot gives it.
    s.targetAt = w.atEnd() ? first.at : w.peek().at;
    while (!w.atEnd()) w.take("");
  } else {
    std::vector<std::string> known = stepWords;
    known.insert(known.end(), settingWords.begin(), settingWords.end());
    throw BadStep{first.at, "unknown step " + inQuotes(word) + hint(word, known)};
  }
  // Catches extra words after steps that take no options, such as `wait 2 3`.
  if (!w.atEnd())
    throw BadStep{w.peek().at, "unexpected " + inQuotes(w.peek().text) + " at the end of the step"};
  return s;
}

// `seen` holds where each setting was first given, across the whole text, so that a second one can
// name that line.
void readSetting(Words& w, RunSettings& r, std::map<std::string, Place>& seen) {
  const Token& first = w.take("a setting");
  const std::string& word = first.text;
  // Resources may be given on several lines; their folders add up in the order written, which is
  // the order they are laid over one another.
  if (word != "resources") {
    if (auto it = seen.find(word); it != seen.end())
      throw BadStep{first.at, word + " is set already, on line " + std::to_string(it->second.line)};
    // Noted before the value is read, so a setting whose value is bad still counts as set, and a
    // second line for it is reported too.
    seen[word] = first.at;
  }
  if (word == "scene") {
    r.scene = w.take("the first scene's name").text;
  } else if (word == "fps") {
    r.fps = static_cast<int>(whole(w.take("frames per second"), "fps", 1, 1000));
  } else if (word == "seed") {
    // The upper bound is the largest 32-bit value, so the cast loses nothing.
    r.seed = static_cast<std::uint32_t>(whole(w.take("the seed"), "the seed", 0, 4294967295LL));
  } else if (word == "size") {
    const Token& t = w.take("the screen's size, WxH");
    // Splits at the first x: "1280x720" gives "1280" and "720". In "1280x720x2" the second part is
    // "720x2", which fails because it is not a number to its end.
    const std::size_t x = t.text.find('x');
    int width = 0, height = 0;
    auto positive = [](std::string_view s, int& out) {
      auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
      return !s.empty() && ec == std::errc() && p == s.data() + s.size() && out > 0;
    };
    if (x == std::string::npos || !positive(std::string_view(t.text).substr(0, x), width) ||
        !positive(std::string_view(t.text).substr(x + 1), height))
      throw BadStep{t.at, "expected WxH, such as 1280x720, not " + inQuotes(t.text)};
    // Assigned only once both parts have passed, so a bad size leaves the defaults in place.
    r.width = width;
    r.height = height;
  } else if (word == "resources") {
    r.resources.push_back(w.take("a resource folder").text);
    while (!w.atEnd()) r.resources.push_back(w.take("").text);
  } else if (word == "settings") {
    r.settings = w.take("the settings file").text;
  } else if (word == "language") {
    const Token& t = w.take("the language's code");
    const std::vector<std::string> codes = lamplight::languageCodes();
    if (std::find(codes.begin(), codes.end(), t.text) == codes.end()) {
      std::string list;
      for (const std::string& c : codes) list += (list.empty() ? "" : ", ") + c;
      throw BadStep{t.at,
                    "unknown language " + inQuotes(t.text) + " (the languages are " + list + ")"};
    }
    r.language = t.text;
  } else if (word == "controls") {
    const Token& t = w.take("keyboard or gamepad");
    if (t.quoted || (t.text != "keyboard" && t.text != "gamepad"))
      throw BadStep{t.at, "expected keyboard or gamepad after controls, not " + inQuotes(t.text) +
                              hint(t.text, {"keyboard", "gamepad"})};
    r.gamepad = t.text == "gamepad";
  }
  if (!w.atEnd())
    throw BadStep{w.peek().at, "unexpected " + inQuotes(w.peek().text) + " after " + word};
}

}  // namespace

std::optional<Route> readRoute(std::string_view text, const std::string& file, Problems& problems) {
  Route route;
  route.file = file;
  std::map<std::string, Place> seen;
  int number = 0;
  // The caller's list may already hold problems from elsewhere; only those added from here on make
  // this route fail.
  const std::size_t before = problems.lines().size();
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++number;
    // Takes off the carriage return of a CRLF line, which would otherwise become part of the
    // line's last word.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    try {
      std::vector<Token> words = tokens(line, number);
      if (words.empty()) {
        if (end == text.size()) break;
        continue;
      }
      // A copy, because the words are moved into the cursor on the next line.
      const Token first = words.front();
      Words w(std::move(words), {number, columnOf(line, line.size())});
      const bool setting = !first.quoted && std::find(settingWords.begin(), settingWords.end(),
                                                      first.text) != settingWords.end();
      if (setting) {
        // Steps already read were checked against the settings as they stood, so a later `controls
        // gamepad` would come too late for them.
        if (!route.steps.empty())
          throw BadStep{first.at, "the run's settings (" + first.text +
                                      ") come before the first step, which is on line " +
                                      std::to_string(route.steps.front().at.line)};
        readSetting(w, route.settings, seen);
      } else {
        route.steps.push_back(readStep(line, w, route.settings.gamepad));
      }
    } catch (const BadStep& bad) {
      // The bad line adds nothing to the route, and reading goes on with the next one.
      problems.add(bad.at, bad.message);
    }
    if (end == text.size()) break;
  }
  // Tested before the check for steps: when all the steps were bad, their own problems are enough
  // and "no steps" would mislead.
  if (problems.lines().size() > before) return std::nullopt;
  if (route.steps.empty()) {
    problems.add("the route has no steps");
    return std::nullopt;
  }
  return route;
}

}  // namespace lamplight::route
