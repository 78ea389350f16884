// The input script's native command and the native host's lines: what they take and what they
// reach.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads_world.h"
#include "engine/platform/input_script.h"
#include "engine/platform/script_runner.h"

namespace engine::platform {
namespace {

using Kind = ScriptCommand::Kind;

// The C++ literal's doubled backslashes reach the parser as a backslash and a letter, and the
// parser turns them into a real carriage return and line feed. A # after native belongs to the
// text rather than starting a comment, and a bare native is a valid command with an empty text.
TEST(NativeCommand, TakesItsTextToTheEndOfTheLineWithEscapes) {
  std::vector<std::string> errors;
  InputScript script = InputScript::parse(
      "at 1 native 8750056446329\n"
      "at 2 native EyePanel false\\r\\nSetPlatform Oppo # kept\n"
      "at 3 native\n",
      "host.script", errors);
  // Stops the test here on a parse error, so that the indexing below stays in range; errors[0] is
  // evaluated just when the check fails.
  ASSERT_TRUE(errors.empty()) << errors[0];
  ASSERT_EQ(script.commands().size(), 3u);
  EXPECT_EQ(script.commands()[0].kind, Kind::Native);
  EXPECT_EQ(script.commands()[0].text, "8750056446329");
  EXPECT_EQ(script.commands()[1].text, "EyePanel false\r\nSetPlatform Oppo # kept");
  EXPECT_EQ(script.commands()[2].text, "");
}

// The text serves both as the id that picks the handler and as the argument the handler gets. Both
// commands are due at 0.5, so the call with 0.25 must leave them waiting, and a text without a
// handler ends as a warning in the log.
TEST(NativeCommand, DeliversItsTextToTheReceiverInItsFrame) {
  adstest::AdsWorld w;
  std::vector<std::string> heard;
  ads::sdk(w.engine).receiver().add("8750056446329", [&](const std::string& t) { heard.push_back(t); });
  std::vector<std::string> errors;
  ScriptRunner runner(InputScript::parse("at 0.5 native 8750056446329\nat 0.5 native nobody\n", "s",
                                         errors),
                      w.engine, w.devices);
  runner.runFrame(0.25);
  EXPECT_TRUE(heard.empty());
  runner.runFrame(0.5);
  EXPECT_EQ(heard, (std::vector<std::string>{"8750056446329"}));
  EXPECT_TRUE(w.log.contains("native message \"nobody\" has no handler"));
}

// Rows that are not taken carry Kind::Quit as a filler, since the test compares the kind just for
// a line that gave a command.
struct HostLineCase {
  const char* line;
  Kind kind;           // when taken
  const char* error;   // "" when taken or skipped silently
  bool taken;
  friend void PrintTo(const HostLineCase& c, std::ostream* os) { *os << c.line; }
};

class HostLine : public ::testing::TestWithParam<HostLineCase> {};

// An empty result has two meanings, told apart by the error text: a blank or comment line leaves
// it empty, a refused line fills it.
TEST_P(HostLine, IsTakenOnlyAsAMessageOrANativeText) {
  std::string error;
  auto command = parseHostLine(GetParam().line, error);
  EXPECT_EQ(command.has_value(), GetParam().taken);
  EXPECT_EQ(error, GetParam().error);
  if (command) {
    EXPECT_EQ(command->kind, GetParam().kind);
  }
}

// The row starting with "at" shows that a host line has no time in front, unlike a script line. A
// trailing carriage return does not spoil a line, and a near miss such as nativ adds a suggestion
// to the refusal.
INSTANTIATE_TEST_SUITE_P(
    Lines, HostLine,
    ::testing::Values(
        HostLineCase{"native 8750056446329", Kind::Native, "", true},
        HostLineCase{"native 8750056446329\r", Kind::Native, "", true},
        HostLineCase{"message AutoAdSettings Receiver SetPlatform Hw true", Kind::Message, "", true},
        HostLineCase{"message \"Main Camera\" shake hard", Kind::Message, "", true},
        HostLineCase{"", Kind::Quit, "", false},
        HostLineCase{"   # a comment", Kind::Quit, "", false},
        HostLineCase{"key f down", Kind::Quit,
                     "the native host sends \"message OBJECT OPERATION TEXT\" or \"native TEXT\", "
                     "not \"key\"",
                     false},
        HostLineCase{"quit", Kind::Quit,
                     "the native host sends \"message OBJECT OPERATION TEXT\" or \"native TEXT\", "
                     "not \"quit\"",
                     false},
        HostLineCase{"at 1 native x", Kind::Quit,
                     "the native host sends \"message OBJECT OPERATION TEXT\" or \"native TEXT\", "
                     "not \"at\"",
                     false},
        HostLineCase{"dump /etc/passwd", Kind::Quit,
                     "the native host sends \"message OBJECT OPERATION TEXT\" or \"native TEXT\", "
                     "not \"dump\"",
                     false},
        HostLineCase{"nativ x", Kind::Quit,
                     "the native host sends \"message OBJECT OPERATION TEXT\" or \"native TEXT\", "
                     "not \"nativ\" (did you mean \"native\"?)",
                     false},
        HostLineCase{"message Lamp", Kind::Quit, "missing the operation of the message", false},
        HostLineCase{"native a\\q", Kind::Quit,
                     "unknown escape \\q in the message text (use \\n, \\r, \\t or \\\\)", false}));

TEST(HostLine, ALineLongerThanTheLimitIsRefused) {
  std::string error;
  // The prefix "native " takes 7 bytes, so 4096 - 7 = 4089 letters fill the line exactly to the
  // limit, which is still accepted; one more makes the 4097 of the error.
  const std::string longest = "native " + std::string(maxHostLine - 7, 'x');
  ASSERT_EQ(longest.size(), maxHostLine);
  EXPECT_TRUE(parseHostLine(longest, error).has_value()) << error;
  EXPECT_FALSE(parseHostLine(longest + "x", error).has_value());
  EXPECT_EQ(error, "a line of 4097 bytes is longer than 4096");
}

}  // namespace
}  // namespace engine::platform
