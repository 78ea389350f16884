// Registrations of the test types (no tests here).
#include "data_types.h"

namespace datatest {

// Supplies the named tunes and registers the test types with reflection, so that scene files can
// name types, fields, enum values and methods by text. tuneNamed() hands out the same shared
// object for a name on each call and null for a name it does not know, which
// TypeTraits<TunePtr>::write() turns into a load error.
TunePtr tuneNamed(const std::string& name) {
  static const TunePtr chime = std::make_shared<Tune>(Tune{"chime"});
  static const TunePtr knock = std::make_shared<Tune>(Tune{"knock"});
  return name == "chime" ? chime : name == "knock" ? knock : nullptr;
}

}  // namespace datatest

namespace {

using engine::reflect::Class;
using engine::reflect::Enum;
using namespace datatest;

// The constant is there for its initialiser: the lambda runs once, while the program's static
// objects are set up, so the tests need no call of their own.
const bool registered = [] {
  Enum<Mood>("Mood")
      .value("Calm", Mood::Calm)
      .value("Nervous", Mood::Nervous)
      .value("Scared", Mood::Scared);
  Class<Line>("Line").field("text", &Line::text).field("pause", &Line::pause);
  Class<Step>("Step").field("label", &Step::label).field("lines", &Step::lines);
  Class<Tune>("Tune").property("name", [](Tune& t) { return t.name; });
  // Of the members the methods write, just `pings` is registered; `last`, `said`, `aimedAt` and
  // `played` can be read from C++ but not named in a file.
  Class<Target>("Target")
      .base<engine::Behaviour>()
      .field("pings", &Target::pings)
      .method("ping", &Target::ping)
      .method("pingWith", &Target::pingWith)
      .method("say", &Target::say)
      .method("aim", &Target::aim)
      .method("play", &Target::play);
  // `twice` has a getter and no setter, so a file that sets it gets the "read-only" error.
  Class<Sample>("Sample")
      .base<engine::Behaviour>()
      .field("flag", &Sample::flag)
      .field("count", &Sample::count)
      .field("speed", &Sample::speed)
      .field("precise", &Sample::precise)
      .field("title", &Sample::title)
      .field("maybe", &Sample::maybe)
      .field("mood", &Sample::mood)
      .field("v2", &Sample::v2)
      .field("v3", &Sample::v3)
      .field("v4", &Sample::v4)
      .field("q", &Sample::q)
      .field("color", &Sample::color)
      .field("numbers", &Sample::numbers)
      .field("words", &Sample::words)
      .field("points", &Sample::points)
      .field("colors", &Sample::colors)
      .field("moods", &Sample::moods)
      .field("grid", &Sample::grid)
      .field("names", &Sample::names)
      .field("line", &Sample::line)
      .field("lines", &Sample::lines)
      .field("step", &Sample::step)
      .field("other", &Sample::other)
      .field("anchor", &Sample::anchor)
      .field("target", &Sample::target)
      .field("anyComponent", &Sample::anyComponent)
      .field("group", &Sample::group)
      .field("targets", &Sample::targets)
      .field("anything", &Sample::anything)
      .field("tune", &Sample::tune)
      .field("call", &Sample::call)
      .field("calls", &Sample::calls)
      .property("twice", &Sample::twice);
  return true;
}();

}  // namespace
