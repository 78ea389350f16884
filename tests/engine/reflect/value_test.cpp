#include <gtest/gtest.h>

#include "engine/reflect/reflect.h"

using namespace engine::reflect;

namespace {

enum class Mood { Calm = 0, Wary = 1, Afraid = 2 };
enum class Shown { None = 0, A = 1, B = 2, C = 4 };

struct Holder {
  int count = 0;
  float speed = 1;
  std::string text = "a";
  std::optional<std::string> maybe;
  Mood mood = Mood::Calm;
  Shown shown = Shown::None;
};

const bool registered = [] {
  Enum<Mood>("Mood").value("Calm", Mood::Calm).value("Wary", Mood::Wary).value("Afraid", Mood::Afraid);
  Enum<Shown>("Shown").flags().value("None", Shown::None).value("A", Shown::A).value("B", Shown::B).value("C", Shown::C);
  Class<Holder>("ValueHolder")
      .field("count", &Holder::count)
      .field("speed", &Holder::speed)
      .field("text", &Holder::text)
      .field("maybe", &Holder::maybe)
      .field("mood", &Holder::mood)
      .field("shown", &Holder::shown);
  return true;
}();

// Writes that must fail leave the field as it was; the others convert as the scene data needs.
TEST(ReflectValues, WritesConvertSafelyOrFailAndChangeNothing) {
  struct Case {
    const char* field;
    Value value;
    bool ok;
    std::string after;  // the field's textual form after the write
  };
  const std::vector<Case> cases = {
      {"count", Value::of(7), true, "7"},
      {"count", Value::of(2.0), true, "2"},        // a whole float is an int
      {"count", Value::of(2.5), false, "0"},
      {"count", Value::of("7"), false, "0"},       // no text to number
      {"count", Value::of(5000000000LL), false, "0"},
      {"speed", Value::of(3), true, "3"},          // ints widen
      {"speed", Value::of(true), false, "1"},
      {"text", Value::of(5), false, "a"},          // no number to text
      {"text", Value(), false, "a"},               // a plain text cannot be missing
      {"maybe", Value(), true, ""},
      {"maybe", Value::of("b"), true, "b"},
      {"mood", Value::of(2), true, "Afraid"},
      {"mood", Value::of(3), false, "Calm"},       // not a declared value
      {"shown", Value::of(5), true, "5"},          // flag sets take combinations
      {"shown", Value::of(8), false, "None"},      // but no unknown bits
  };
  for (const Case& c : cases) {
    Holder h;
    const Value self = Value::ref(&h);
    const Member& m = typeOf<Holder>().instanceMember(c.field);
    bool ok = true;
    try {
      m.write(self, c.value);
    } catch (const Error&) {
      ok = false;
    }
    EXPECT_EQ(ok, c.ok) << c.field << " <- " << c.value.toString();
    EXPECT_EQ(m.read(self).toString(), c.after) << c.field << " <- " << c.value.toString();
  }
}

TEST(ReflectValues, ReferencesSeeTheObjectInPlaceAndCopiesDoNot) {
  Holder h;
  const Value ref = Value::ref(&h);
  EXPECT_EQ(ref.as<Holder>(), &h);
  EXPECT_EQ(ref.type()->name(), "ValueHolder");
  EXPECT_EQ(Value::ref<Holder>(nullptr).missing(), true);
  EXPECT_EQ(Value::of(1) == Value::of(1), true);
  EXPECT_EQ(Value::of(1) == Value::of(1.0), false);  // same number, other type
  EXPECT_EQ(ref.as<Holder>() == Value::ref(&h).as<Holder>(), true);
}

}  // namespace
