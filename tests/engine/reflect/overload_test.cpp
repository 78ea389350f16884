// Registrations name overloaded getters, setters and methods by member pointer alone; the
// member model must reach exactly the overload each member's shape or parameter type names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/reflect/reflect.h"

namespace {

using namespace engine::reflect;

// Registered without members: its level pair is registered through Overloaded, which shows that
// pointers to a base's overloads work there.
struct OverloadBase {
  std::vector<std::string> calls;
  float level() const { return level_; }
  void level(float v) {
    // The cast drops the decimals, so 4.0f is logged as "level 4" and not "level 4.000000".
    calls.push_back("level " + std::to_string(static_cast<int>(v)));
    level_ = v;
  }
  float level_ = 1;
};

struct Overloaded : OverloadBase {
  const std::string& title() const { return title_; }
  void title(std::string t) { title_ = std::move(t); }
  int count() const { return count_; }
  void count(int c) { count_ = c; }  // registered read-only
  bool named() const { return !title_.empty(); }
  // Takes a parameter, so it cannot serve as the getter of the property "named"; it is registered
  // separately as "isNamed".
  bool named(const std::string& n) { return title_ == n; }  // a method of the same name
  void ring(int times) { calls.push_back("ring " + std::to_string(times)); }
  void ring(const std::string& who) { calls.push_back("ring " + who); }
  void ring() { calls.push_back("ring"); }
  static int reset() { return 0; }
  static int reset(int to) { return to; }  // not registered

  std::string title_;
  int count_ = 3;
};

// A name such as &Overloaded::title stands for a set of overloads and has no type of its own; the
// shape each registration call expects picks one. Where several methods would fit, the parameter
// type is written out, as in method<int> for ring.
const bool registered = [] {
  Class<OverloadBase>("OverloadBase");
  Class<Overloaded>("Overloaded")
      .base<OverloadBase>()
      .property("title", &Overloaded::title, &Overloaded::title)
      .property("level", &Overloaded::level, &Overloaded::level)  // both of the base
      .property("count", &Overloaded::count)
      .property("loud", &Overloaded::level, [](Overloaded& o, float v) { o.level(v * 10); })
      .property("named", &Overloaded::named)
      .method<int>("ringTimes", &Overloaded::ring)
      .method<const std::string&>("ringFor", &Overloaded::ring)
      .method<const std::string&>("isNamed", &Overloaded::named)
      .staticMethod("reset", &Overloaded::reset);
  return true;
}();

TEST(ReflectOverloads, PairsAndMethodsAreTheOverloadsTheirShapesName) {
  Overloaded o;
  // Refers to o itself, so writes and calls made through it change o.
  const Value self = Value::ref(&o);
  const Type& t = typeOf<Overloaded>();

  t.instanceMember("title").write(self, Value::of(std::string("halo")));
  EXPECT_EQ(o.title_, "halo");
  EXPECT_EQ(t.instanceMember("title").read(self).toString(), "halo");

  t.instanceMember("level").write(self, Value::of(4.0f));
  EXPECT_EQ(t.instanceMember("level").read(self).toDouble(), 4.0);
  // The setter multiplies by 10 before calling level, so writing 2 stores 20.
  t.instanceMember("loud").write(self, Value::of(2.0f));
  EXPECT_FLOAT_EQ(o.level_, 20);

  // Only the getter was passed at registration, so the property is read-only although the class
  // has a count(int).
  EXPECT_TRUE(t.instanceMember("count").canRead());
  EXPECT_FALSE(t.instanceMember("count").canWrite());
  EXPECT_EQ(t.instanceMember("count").valueType(), &typeOf<int>());
  EXPECT_EQ(t.instanceMember("named").valueType(), &typeOf<bool>());

  const Value two = Value::of(2);
  t.instanceMember("ringTimes").call(self, &two);
  const Value who = Value::of(std::string("troktrok"));
  t.instanceMember("ringFor").call(self, &who);
  EXPECT_EQ(t.instanceMember("ringTimes").parameterType(), &typeOf<int>());
  // A const std::string& parameter is reported as plain std::string.
  EXPECT_EQ(t.instanceMember("ringFor").parameterType(), &typeOf<std::string>());
  const Value halo = Value::of(std::string("halo"));
  // True because the title was set to "halo" at the start of the test.
  EXPECT_EQ(t.instanceMember("isNamed").call(self, &halo).toBool(), true);

  // Only the form without parameters is listed; the overload taking an int must not slip in.
  ASSERT_EQ(t.staticLookup("reset").size(), 1u);
  EXPECT_EQ(t.staticLookup("reset").front()->parameterCount(), 0);
  EXPECT_EQ(t.staticLookup("reset").front()->call({}).toInt(), 0);

  // The write to "loud" appears as "level 20" because its setter goes through level. Reads and
  // title writes log nothing.
  EXPECT_EQ(o.calls, (std::vector<std::string>{"level 4", "level 20", "ring 2", "ring troktrok"}));
}

}  // namespace
