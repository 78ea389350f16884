/*
 * Feeds script text to the parser and checks the commands and the exact error messages that come
 * out. Bad lines are reported with file name and line number and yield no command, while the good
 * lines around them are kept. Commands come back sorted by time, with file order kept among equal
 * times. Other cases cover files that cannot be read and a byte-order mark at the start.
 */
#include "engine/platform/input_script.h"

#include <gtest/gtest.h>

#include "engine/input/gamepad.h"
#include "engine/input/keyboard.h"
#include "engine/input/mouse.h"

namespace engine::platform {
namespace {

using Kind = ScriptCommand::Kind;
using Action = ScriptCommand::Action;

// PrintTo makes GoogleTest show the script line in a failing case's report, not the raw bytes of
// the struct.
struct BadLineCase {
  const char* line;
  const char* message;  // what follows "bad.script:1: "
  friend void PrintTo(const BadLineCase& c, std::ostream* os) { *os << c.line; }
};

class BadLineTest : public ::testing::TestWithParam<BadLineCase> {};

// Expects exactly one error per line, so the parser must stop at the first problem and not report
// what follows from it.
TEST_P(BadLineTest, IsRefusedWithFileLineAndReason) {
  std::vector<std::string> errors;
  InputScript script = InputScript::parse(GetParam().line, "bad.script", errors);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], std::string("bad.script:1: ") + GetParam().message);
  EXPECT_TRUE(script.commands().empty());
}

// The cases hold some rules that are easy to lose. "nan" and "inf" are refused as times, though
// common number parsers accept them. Pixel values are limited to a million either way; 1e300 would
// not even fit the float that stores it. A suggestion appears just for a near miss: "clik" gets
// one, "press" and "middle" do not. A # comment is cut before the file name is looked for, so the
// screenshot case has none left.
INSTANTIATE_TEST_SUITE_P(
    Lines, BadLineTest,
    ::testing::Values(
        BadLineCase{"key f down", "a command line starts with \"at T\", not \"key\""},
        BadLineCase{"at soon quit", "the time must be a number, not \"soon\""},
        BadLineCase{"at nan quit", "the time must be a number, not \"nan\""},
        BadLineCase{"at -1 quit", "the time must not be negative"},
        BadLineCase{"at 1", "missing a command after the time"},
        BadLineCase{"at 1 qiut", "unknown command \"qiut\" (did you mean \"quit\"?)"},
        BadLineCase{"at 1 key lshift down", "unknown key \"lshift\" (did you mean \"leftshift\"?)"},
        BadLineCase{"at 1 key f press", "expected down, up, tap, not \"press\""},
        BadLineCase{"at 1 key f", "missing down, up, tap"},
        BadLineCase{"at 1 key f down now", "unexpected \"now\" after the command"},
        BadLineCase{"at 1 mouse middle down",
                    "expected left, right, move or at after mouse, not \"middle\""},
        BadLineCase{"at 1 mouse left clik",
                    "expected down, up, click, not \"clik\" (did you mean \"click\"?)"},
        BadLineCase{"at 1 mouse move 4", "missing DY"},
        BadLineCase{"at 1 mouse at 3 y", "Y must be a number, not \"y\""},
        BadLineCase{"at 1 touch one down 1 1",
                    "the finger's ID must be a whole number, not \"one\""},
        BadLineCase{"at 1 touch 1 drag 1 1", "expected down, move, up, not \"drag\""},
        BadLineCase{"at 1 touch 1 down 5", "missing Y"},
        BadLineCase{"at 1 stick 1.5 0", "the stick's X lies between -1 and 1, not \"1.5\""},
        BadLineCase{"at 1 stick 0 -1e9", "the stick's Y lies between -1 and 1, not \"-1e9\""},
        BadLineCase{"at 1 mouse move 1e300 0",
                    "DX must lie between -1000000 and 1000000 pixels, not \"1e300\""},
        BadLineCase{"at 1 mouse at 10 -2000000",
                    "Y must lie between -1000000 and 1000000 pixels, not \"-2000000\""},
        BadLineCase{"at 1 touch 1 down 5e6 0",
                    "X must lie between -1000000 and 1000000 pixels, not \"5e6\""},
        BadLineCase{"at inf quit", "the time must be a number, not \"inf\""},
        BadLineCase{"at 1 pad strat down",
                    "unknown pad button \"strat\" (did you mean \"start\"?)"},
        BadLineCase{"at 1 pad a", "missing down, up, tap"},
        BadLineCase{"at 1 message", "missing the scene object of the message"},
        BadLineCase{"at 1 message Lamp", "missing the operation of the message"},
        BadLineCase{"at 1 message \"Main Camera shake", "a quoted name has no closing \""},
        BadLineCase{"at 1 message Lamp say a\\qb",
                    "unknown escape \\q in the message text (use \\n, \\r, \\t or \\\\)"},
        BadLineCase{"at 1 message Lamp say ends in \\",
                    "the message text ends in a lone \\ (write \\\\ for a backslash)"},
        BadLineCase{"at 1 dump", "missing the file to write"},
        BadLineCase{"at 1 screenshot   # no file", "missing the file to write"},
        BadLineCase{"at 1 quit 2", "unexpected \"2\" after the command"}));

TEST(InputScript, EveryBadLineIsReportedInOnePass) {
  std::vector<std::string> errors;
  InputScript script = InputScript::parse(
      "# intro\n"
      "at 0 key f down\n"
      "at 1 key q press\n"
      "\n"
      "at x quit\r\n"
      "at 2 quit\n",
      "run.script", errors);
  EXPECT_EQ(errors,
            (std::vector<std::string>{"run.script:3: expected down, up, tap, not \"press\"",
                                      "run.script:5: the time must be a number, not \"x\""}));
  EXPECT_EQ(script.commands().size(), 2u);
}

TEST(InputScript, ReadsEveryCommand) {
  std::vector<std::string> errors;
  // The lines mix tabs, spaces, both kinds of line end and trailing comments, none of which may
  // reach the parsed values. Key and pad names are matched without regard to case, as LeftShift
  // and dpUp show.
  InputScript script = InputScript::parse(
      "at 0 key LeftShift tap   # a comment\r\n"
      "at 0.5 mouse right click\n"
      "\tat 0.5\tmouse move -3 4.5\n"
      "at 1 mouse at 10 20\n"
      "at 1e-1 touch 7 move 1 2\n"
      "at 2 stick -1 0.25\n"
      "at 2 pad dpUp up\n"
      "at 3 message \"Main Camera\" say  two words # and\\nmore\\\\\n"
      "at 3 message Lamp toggle\n"
      "at 4 dump out/my state.json  # where\n"
      "at 5 screenshot shot.png\n"
      "at 6 quit\n",
      "all.script", errors);
  ASSERT_EQ(errors, std::vector<std::string>{});
  // Sorting moves just the touch, from fifth to second. Commands with equal times, such as the
  // click and the move at 0.5 or the stick and the pad at 2, must stay in file order, or the
  // indexes below are wrong.
  const auto& c = script.commands();
  ASSERT_EQ(c.size(), 12u);
  // Sorted by time: the touch at 0.1 comes second.
  EXPECT_EQ(c[0].kind, Kind::Key);
  EXPECT_EQ(c[0].code, static_cast<int>(input::Key::LeftShift));
  EXPECT_EQ(c[0].action, Action::Tap);
  EXPECT_EQ(c[0].line, 1);
  EXPECT_EQ(c[1].kind, Kind::Touch);
  // 1e-1 is read as 0.1, so exponents are allowed in times.
  EXPECT_DOUBLE_EQ(c[1].at, 0.1);
  EXPECT_EQ(c[1].id, 7);
  EXPECT_EQ(c[1].action, Action::Move);
  EXPECT_EQ(c[1].value, glm::vec2(1, 2));
  EXPECT_EQ(c[2].kind, Kind::MouseButton);
  EXPECT_EQ(c[2].code, static_cast<int>(input::MouseButton::Right));
  // A mouse "click" is stored as the same action as a "tap" of a key.
  EXPECT_EQ(c[2].action, Action::Tap);
  EXPECT_EQ(c[3].kind, Kind::MouseMove);
  EXPECT_EQ(c[3].value, glm::vec2(-3, 4.5f));
  EXPECT_EQ(c[4].kind, Kind::MouseAt);
  EXPECT_EQ(c[4].value, glm::vec2(10, 20));
  EXPECT_EQ(c[5].kind, Kind::Stick);
  EXPECT_EQ(c[5].value, glm::vec2(-1, 0.25f));
  EXPECT_EQ(c[6].kind, Kind::Pad);
  EXPECT_EQ(c[6].code, static_cast<int>(input::PadButton::DpadUp));
  EXPECT_EQ(c[6].action, Action::Up);
  EXPECT_EQ(c[7].kind, Kind::Message);
  EXPECT_EQ(c[7].object, "Main Camera");
  EXPECT_EQ(c[7].operation, "say");
  // Message text follows its own rules: the extra space before it is dropped, # does not start a
  // comment, \n becomes a newline and a double backslash becomes one.
  EXPECT_EQ(c[7].text, "two words # and\nmore\\") << "the text runs to the end of the line";
  EXPECT_EQ(c[8].operation, "toggle");
  EXPECT_EQ(c[8].text, "");
  EXPECT_EQ(c[9].kind, Kind::Dump);
  // A space inside a file name is kept, but the spaces before the comment are trimmed.
  EXPECT_EQ(c[9].text, "out/my state.json");
  EXPECT_EQ(c[10].kind, Kind::Screenshot);
  EXPECT_EQ(c[10].text, "shot.png");
  EXPECT_EQ(c[11].kind, Kind::Quit);
}

TEST(InputScript, TheStickCommandNamesEitherStick) {
  std::vector<std::string> errors;
  InputScript script = InputScript::parse(
      "at 0 stick right 0.5 -1\nat 0 stick left 0.25 0\nat 0 stick 1 1\nat 0 stick right 2 0\n",
      "sticks.script", errors);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("sticks.script:4"), std::string::npos) << errors[0];
  const auto& c = script.commands();
  ASSERT_EQ(c.size(), 3u);
  // The code tells the sticks apart: 1 is right, 0 is left. Leaving the name out, as in the third
  // command, means left. The fourth line is refused because 2 is outside -1 to 1, so three
  // commands remain.
  EXPECT_EQ(c[0].code, 1);
  EXPECT_EQ(c[0].value, glm::vec2(0.5f, -1));
  EXPECT_EQ(c[1].code, 0);
  EXPECT_EQ(c[1].value, glm::vec2(0.25f, 0));
  EXPECT_EQ(c[2].code, 0);
  EXPECT_EQ(c[2].value, glm::vec2(1, 1));
}

TEST(InputScript, AnUnreadableFileIsAnError) {
  std::vector<std::string> errors;
  // A failed load gives a false result as well as an error, which sets it apart from a script that
  // loads but has no commands.
  EXPECT_FALSE(InputScript::load("/nonexistent/run.script", errors));
  EXPECT_EQ(errors, std::vector<std::string>{"cannot read the input script "
                                             "\"/nonexistent/run.script\": there is no such file"});
  // Cleared so that the comparison below sees just the second call's error.
  errors.clear();
  // A folder needs its own check, since on some systems it can be opened like a file and fails
  // only when read.
  EXPECT_FALSE(InputScript::load(LAMPLIGHT_FIXTURES, errors)) << "a folder is no script";
  EXPECT_EQ(errors, std::vector<std::string>{"cannot read the input script \"" +
                                             std::string(LAMPLIGHT_FIXTURES) +
                                             "\": it is a folder, not a file"});
}

}  // namespace
}  // namespace engine::platform

namespace engine::platform {
namespace {

// Editors on some systems begin a UTF-8 file with a byte-order mark: it is no part of the first
// line, whose command reads as written (before, the error named an invisible "at").
TEST(InputScript, AByteOrderMarkAtTheStartIsSkipped) {
  std::vector<std::string> errors;
  // The literal is split after \xBF because a hex escape takes in as many hex digits as follow,
  // and the a of "at" is one. Joined up, the text would not hold these bytes.
  const InputScript s =
      InputScript::parse("\xEF\xBB\xBF" "at 0.5 key f down\r\nat 1 quit\n", "bom.script", errors);
  EXPECT_EQ(errors, std::vector<std::string>{});
  ASSERT_EQ(s.commands().size(), 2u);
  EXPECT_EQ(s.commands()[0].kind, ScriptCommand::Kind::Key);
  EXPECT_EQ(s.commands()[0].line, 1);
  // Elsewhere the same bytes are no space: a line that starts with them is refused.
  InputScript::parse("at 0 quit\n\xEF\xBB\xBF" "at 1 quit\n", "bom.script", errors);
  ASSERT_EQ(errors.size(), 1u);
  // Searching backwards from position 0 can match at the start alone, so this checks how the
  // message begins. The rest, which would quote the invisible bytes, is left open.
  EXPECT_EQ(errors[0].rfind("bom.script:2: a command line starts with \"at T\"", 0), 0u) << errors[0];
}

}  // namespace
}  // namespace engine::platform
