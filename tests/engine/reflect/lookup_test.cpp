/*
 * Checks how reflection finds members by name and how types come by their own names. At program
 * start, collection types of a still unnamed record are requested first and the classes are
 * registered after that; the tests then query the results through typeOf and the shared registry.
 * Lookups are compared as text, so one comparison covers the declaring class, the member's type
 * and the order. The twin types are registered inside their test, because there each step depends
 * on the one before.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/reflect/reflect.h"

namespace {

using namespace engine::reflect;

// C++ leaves these fields public so that their member pointers can be taken here; the access that
// lookup obeys is the one passed at registration.
struct LookupBase {
  int shared = 0;
  int hidden = 0;   // private to the base
  int guarded = 0;  // protected
  static int baseStatic;
  void act() {}
};
int LookupBase::baseStatic = 0;

struct LookupDerived : LookupBase {
  std::string shared;  // same name as the base's field
  static int counter;
  static int twin;
};
int LookupDerived::counter = 0;
int LookupDerived::twin = 0;

// A type used inside collections before it is registered, as happens when another unit's
// registration runs first.
struct LateRecord {
  int n = 0;
};
// These four must stay above the registration: globals of one source file are initialised from top
// to bottom, so the collection types are made while LateRecord has no registered name.
const Type& earlyArray = typeOf<std::vector<LateRecord>>();
const Type& earlyNested = typeOf<std::vector<std::vector<LateRecord>>>();
const Type& earlyList = typeOf<List<LateRecord>>();
const Type& earlyMap = typeOf<std::map<std::string, LateRecord>>();

const bool registered = [] {
  Class<LookupBase>("LookupBase")
      .field("shared", &LookupBase::shared)
      .field("hidden", &LookupBase::hidden, Access::Private)
      .field("guarded", &LookupBase::guarded, Access::Protected)
      .staticField("baseStatic", &LookupBase::baseStatic)
      .method("act", &LookupBase::act);
  // One name may stand for two kinds of member: "twin" is both a static field and an event, and a
  // static lookup returns both.
  Class<LookupDerived>("LookupDerived")
      .base<LookupBase>()
      .field("shared", &LookupDerived::shared)
      .staticField("counter", &LookupDerived::counter, Access::Private)
      .staticField("twin", &LookupDerived::twin)
      .event("twin", Access::Private, true);
  Class<LateRecord>("LateRecord").field("n", &LateRecord::n);
  return true;
}();

// Gives texts such as "LookupBase.int shared" and keeps the order found, so the nearest-first rule
// can be checked.
std::vector<std::string> describe(const std::vector<const Member*>& found) {
  std::vector<std::string> out;
  for (const Member* m : found) out.push_back(m->declaringType().name() + "." + m->toString());
  return out;
}

TEST(ReflectLookup, FollowsTheInstanceAndStaticRules) {
  struct Case {
    const char* name;
    bool isStatic;
    std::vector<std::string> found;
  };
  const std::vector<Case> cases = {
      {"shared", false, {"LookupDerived.string shared", "LookupBase.int shared"}},  // nearest first
      {"hidden", false, {}},                             // private to the base
      {"guarded", false, {"LookupBase.int guarded"}},    // protected is inherited
      {"act", false, {"LookupBase.void act()"}},         // methods count
      {"Shared", false, {}},                             // case-sensitive
      {"counter", false, {}},                            // statics are not instance members
      {"counter", true, {"LookupDerived.int counter"}},  // private statics are found
      {"baseStatic", true, {}},                          // base statics are not
      {"twin", true, {"LookupDerived.int twin", "LookupDerived.event twin"}},  // every kind
      {"shared", true, {}},
  };
  const Type& derived = typeOf<LookupDerived>();
  for (const Case& c : cases) {
    // A name without a match gives an empty list, not an error.
    const auto found = c.isStatic ? derived.staticLookup(c.name) : derived.instanceLookup(c.name);
    EXPECT_EQ(describe(found), c.found) << c.name << (c.isStatic ? " (static)" : "");
  }
  // Asked of the class that declares it, the private field is found, so its absence above comes
  // from inheritance.
  EXPECT_EQ(describe(typeOf<LookupBase>().instanceLookup("hidden")),
            std::vector<std::string>{"LookupBase.int hidden"});
}

TEST(ReflectNames, CollectionsOfTypesRegisteredLaterTakeTheirNames) {
  // The collections were made before the record was named, so these names must follow the element
  // type and not be fixed at creation.
  EXPECT_EQ(earlyArray.name(), "LateRecord[]");
  EXPECT_EQ(earlyNested.name(), "LateRecord[][]");
  EXPECT_EQ(earlyList.name(), "List<LateRecord>");
  EXPECT_EQ(earlyMap.name(), "Dictionary<string,LateRecord>");
}

struct TwinFirst {};
struct TwinSecond {};

TEST(ReflectNames, ANameFindsTheFirstTypeMadeThatTakesItAndARenamedTypeGivesItsNameBack) {
  Registry& registry = Registry::instance();
  // The order of these two calls decides the test: when both types claim a name, the one made
  // first wins, whichever was registered first.
  const Type& first = typeOf<TwinFirst>();  // made before the second
  const Type& second = typeOf<TwinSecond>();
  EXPECT_EQ(registry.findByName("ReflectTwin"), nullptr);
  Class<TwinSecond>("ReflectTwin");
  EXPECT_EQ(registry.findByName("ReflectTwin"), &second);
  // Both types now claim the name, and the lookup moves from the second to the first.
  Class<TwinFirst>("ReflectTwin");
  EXPECT_EQ(registry.findByName("ReflectTwin"), &first);
  // Renaming the first type gives up its claim, so the name falls back to the second.
  Class<TwinFirst>("ReflectTwinRenamed");
  EXPECT_EQ(registry.findByName("ReflectTwin"), &second);
  EXPECT_EQ(registry.findByName("ReflectTwinRenamed"), &first);
  Class<TwinSecond>("ReflectTwinAlone");
  EXPECT_EQ(registry.findByName("ReflectTwin"), nullptr);
  // Collections take names but are not registered under them.
  EXPECT_EQ(registry.findByName("LateRecord"), &typeOf<LateRecord>());
  EXPECT_EQ(registry.findByName("LateRecord[]"), nullptr);
}

}  // namespace
