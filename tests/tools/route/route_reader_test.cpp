// Reading route files: every step with its options, the run's settings, and the mistakes a level
// designer makes, each named with its line and column.
#include <gtest/gtest.h>

#include "tools/route/route.h"

namespace {

using lamplight::route::Problems;
using lamplight::route::readRoute;
using lamplight::route::Route;
using Kind = lamplight::route::Step::Kind;

TEST(RouteReader, ReadsTheSettingsAndEveryStep) {
  Problems problems("r.route");
  const auto route = readRoute(
      "# a comment line\n"
      "scene kamar\r\n"
      "fps 30\n"
      "seed 7\n"
      "size 1280x720\n"
      "resources ../a ../b\n"
      "resources ../c\n"
      "settings s.json\n"
      "language id\n"
      "\n"
      "walk to \"Main Camera\" within 2.5 limit 10   # a name with a space\n"
      "run to Lemari by stick\n"
      "look at Jam/Angka\n"
      "click\n"
      "click right Menu/Tombol\n"
      "tap Layar/R\n"
      "key space tap\n"
      "mouse move 3 -4.5\n"
      "hold f 1.5\n"
      "wait 2\n"
      "wait until log \"kata \\\"hai\\\"\\tlagi\"\n"
      "wait until Pintu inactive limit 3\n"
      "wait until scene labirin\n"
      "screenshot shots/a b.png   # the rest of the line, up to a comment\n"
      "expect log \"x\"\n",
      "r.route", problems);
  // The checks below dereference the route, so a failed read has to end the test here. The first
  // problem is looked up for the message only when the assertion fails.
  ASSERT_TRUE(route) << problems.lines().front();
  EXPECT_EQ(route->settings.scene, "kamar");
  EXPECT_EQ(route->settings.fps, 30);
  EXPECT_EQ(route->settings.seed, 7u);
  EXPECT_EQ(route->settings.width, 1280);
  EXPECT_EQ(route->settings.height, 720);
  // A second resources line adds to the first: "../a ../b" and then "../c" give three folders in
  // that order. A repeated scene is refused instead, as the table of mistakes below shows.
  EXPECT_EQ(route->settings.resources, (std::vector<std::string>{"../a", "../b", "../c"}));
  EXPECT_EQ(route->settings.settings, "s.json");
  EXPECT_EQ(route->settings.language, "id");

  const auto& s = route->steps;
  // The lines from walk to expect give one step each; settings, comments and the blank line give
  // none. Another count must stop the test, since the indices up to 14 would then read the wrong
  // step or run past the end.
  ASSERT_EQ(s.size(), 15u);
  EXPECT_EQ(s[0].kind, Kind::Walk);
  EXPECT_EQ(s[0].target, "Main Camera");
  // 2.5 has an exact binary form, so a plain equality check is enough; the same holds for 1.5
  // further down.
  EXPECT_EQ(s[0].within, 2.5);
  EXPECT_EQ(s[0].limit, 10);
  EXPECT_FALSE(s[0].run);
  EXPECT_EQ(s[0].at.line, 11);
  // Columns count from 1 and targetAt marks the opening quote: "walk to " fills columns 1 to 8, so
  // the target is at 9, not at the M in column 10.
  EXPECT_EQ(s[0].targetAt.column, 9);
  // The step keeps its line as written, quotes included, but without the comment and the spaces
  // before it.
  EXPECT_EQ(s[0].line, "walk to \"Main Camera\" within 2.5 limit 10");
  EXPECT_TRUE(s[1].run);
  EXPECT_TRUE(s[1].stick);
  EXPECT_EQ(s[1].within, 0) << "the default";
  EXPECT_EQ(s[2].kind, Kind::Look);
  EXPECT_EQ(s[2].target, "Jam/Angka");
  EXPECT_EQ(s[3].kind, Kind::Click);
  // A click without an object is valid and leaves the target empty.
  EXPECT_EQ(s[3].target, "");
  // The word right is taken as the button, so the target begins after it.
  EXPECT_TRUE(s[4].right);
  EXPECT_EQ(s[4].target, "Menu/Tombol");
  EXPECT_EQ(s[5].kind, Kind::Tap);
  EXPECT_EQ(s[6].kind, Kind::Input);
  // An input step keeps its whole line as the command, verb included, while the hold step below
  // keeps just the name "f" and puts 1.5 into seconds.
  EXPECT_EQ(s[6].command, "key space tap");
  EXPECT_EQ(s[7].command, "mouse move 3 -4.5");
  EXPECT_EQ(s[8].kind, Kind::Hold);
  EXPECT_EQ(s[8].command, "f");
  EXPECT_EQ(s[8].seconds, 1.5);
  EXPECT_EQ(s[9].kind, Kind::Wait);
  EXPECT_EQ(s[9].seconds, 2);
  EXPECT_EQ(s[10].kind, Kind::WaitLog);
  // Escapes are undone twice. The C++ literal above puts \" and \t into the route as two
  // characters each, and the reader then turns them into one quote and one tab.
  EXPECT_EQ(s[10].target, "kata \"hai\"\tlagi");
  EXPECT_EQ(s[11].kind, Kind::WaitObject);
  EXPECT_FALSE(s[11].active);
  EXPECT_EQ(s[11].limit, 3);
  EXPECT_EQ(s[12].kind, Kind::WaitScene);
  EXPECT_EQ(s[12].target, "labirin");
  EXPECT_EQ(s[13].kind, Kind::Screenshot);
  // A picture's path needs no quotes: its inner space stays, and the spaces before the # are cut
  // off.
  EXPECT_EQ(s[13].target, "shots/a b.png");
  EXPECT_EQ(s[14].kind, Kind::ExpectLog);
  EXPECT_EQ(s[14].target, "x");
}

// Most places point at the offending word. When a word is missing, the column is one past the end:
// "walk to" has 7 characters, so the problem is at 8. A route without steps has no place to point
// at and gets the file name alone.
TEST(RouteReader, NamesEveryMistakeWithItsLineAndColumn) {
  struct Case {
    std::string text;
    std::string problem;
  };
  // A case about a setting mostly ends in "wait 1", which gives the route a step, so the lack of
  // steps is not a further mistake in it.
  const std::vector<Case> cases = {
      {"wlak to Patung", "r.route:1:1: unknown step \"wlak\" (did you mean \"walk\"?)"},
      {"walk Patung", "r.route:1:6: expected \"to\" after walk, not \"Patung\""},
      {"walk to", "r.route:1:8: expected the object to go to at the end of the line"},
      {"walk to Pintu within far", "r.route:1:22: the distance must be a number, not \"far\""},
      {"walk to Pintu quickly",
       "r.route:1:15: unexpected \"quickly\" (the options here are limit, within, by)"},
      {"look at Jam within 2", "r.route:1:13: unexpected \"within\" (the options here are limit)"},
      {"key lshift tap", "r.route:1:1: unknown key \"lshift\" (did you mean \"leftshift\"?)"},
      {"hold f", "r.route:1:7: expected the seconds to hold it at the end of the line"},
      {"hold fn 2", "r.route:1:6: unknown key \"fn\" (did you mean \"f\"?)"},
      {"wait soon", "r.route:1:6: the seconds must be a number, not \"soon\""},
      {"wait until log alarm", "r.route:1:16: the log line is written in double quotes: \"alarm\""},
      {"wait until Pintu open",
       "r.route:1:18: expected active or inactive after the object, not \"open\""},
      {"expect log \"unclosed", "r.route:1:21: the text in double quotes has no closing \""},
      {"wait until log \"a\\qb\"",
       "r.route:1:18: unknown escape \\q (write \\\", \\\\, \\n or \\t)"},
      {"wait until log \"a\"b", "r.route:1:19: a space must follow the closing \""},
      {"screenshot   # no file", "r.route:1:1: expected the picture's file after screenshot"},
      {"wait 1\nscene kamar",
       "r.route:2:1: the run's settings (scene) come before the first step, which is on line 1"},
      {"fps 0\nwait 1", "r.route:1:5: fps must lie between 1 and 1000, not 0"},
      {"size 1920\nwait 1", "r.route:1:6: expected WxH, such as 1280x720, not \"1920\""},
      {"scene a\nscene b\nwait 1", "r.route:2:1: scene is set already, on line 1"},
      {"language fr\nwait 1", "r.route:1:10: unknown language \"fr\" (the languages are en, id)"},
      {"# nothing but a comment\n", "r.route: the route has no steps"},
      {"click Pintu now", "r.route:1:13: unexpected \"now\" (the options here are limit)"},
      {"controls mouse\nwait 1",
       "r.route:1:10: expected keyboard or gamepad after controls, not \"mouse\""},
      {"controls gamepad\nkey w down",
       "r.route:2:1: a gamepad route (controls gamepad) gives no key input: use pad or stick"},
      {"controls gamepad\ntap Menu/Mulai",
       "r.route:2:1: a gamepad route (controls gamepad) gives no touch input"},
      {"controls gamepad\nclick right",
       "r.route:2:1: a gamepad route (controls gamepad) has no right mouse button"},
      {"controls gamepad\nhold f 1", "r.route:2:6: unknown pad button \"f\" (did you mean \"a\"?)"},
  };
  for (const Case& c : cases) {
    // A new list for each case, because the check reads the first entry, which would otherwise
    // still be the one from the case before.
    Problems problems("r.route");
    EXPECT_FALSE(readRoute(c.text, "r.route", problems)) << c.text;
    // front() on an empty list is undefined, so this must be an ASSERT; it ends the whole loop,
    // not just this case.
    ASSERT_FALSE(problems.empty()) << c.text;
    EXPECT_EQ(problems.lines().front(), c.problem) << c.text;
  }
}

TEST(RouteReader, ReadsOnPastABadLineSoThatOneRunNamesThemAll) {
  Problems problems("r.route");
  EXPECT_FALSE(readRoute("wait 1\njump\nwait 2\nlook Jam\n", "r.route", problems));
  ASSERT_EQ(problems.lines().size(), 2u);
  EXPECT_EQ(problems.lines()[0], "r.route:2:1: unknown step \"jump\"");
  EXPECT_EQ(problems.lines()[1], "r.route:4:6: expected \"at\" after look, not \"Jam\"");
}

}  // namespace
