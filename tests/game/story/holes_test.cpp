// Holes in the scene data of story components: the validator names every required field that a
// scene leaves empty before the scene runs, and at run time a missing reference is one logged
// error naming the object, the component and the field, never a crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>

#include "engine/data/validate.h"
#include "engine/physics/box_collider.h"
#include "tests/game/story/story_world.h"

namespace {

using engine::reflect::Member;
using engine::reflect::TypeKind;
using engine::reflect::Value;
using storytest::StoryWorld;

const std::vector<std::string> storyTypes = {
    "alarmbunyi",   "matiinalarm",   "cumamimpi",   "duduktidur", "suraatmisteri", "laukmanager",
    "ambillauk",    "randomlauk",    "naromakanan", "dudukmakan", "sikapak",       "pagermanage",
    "saklar",       "npcgerak",      "pasliat",     "jonaaman",   "interakapapun", "troktriger",
    "liatjampirun", "makanterakhir", "pintujamsker"};

TEST(StoryHoles, TheValidatorNamesEveryRequiredFieldASceneLeavesEmpty) {
  const auto problems =
      engine::data::validateAll(engine::Resources(LAMPLIGHT_FIXTURES "/story_holes"));
  const std::string f = "scenes/lubang.json: object ";
  const std::string ref = ": required, but not set: name the object or component it needs";
  const std::vector<std::string> expected = {
      // The reference that resolves to nothing is reported once, by the loader.
      f + "\"Pintu\", component \"pintujamsker\", field \"dadozadi\": no object \"Trokk\" in this "
          "file",
      f + "\"Alarm\", component \"alarmbunyi\", field \"bukamatateks\"" + ref,
      f + "\"Alarm\", component \"alarmbunyi\", field \"hpalarm\"" + ref,
      f + "\"Alarm\", component \"alarmbunyi\", field \"trigerhp\"" + ref,
      f + "\"Alarm\", component \"alarmbunyi\", field \"marker\"" + ref,
      f + "\"Ayam\", component \"randomlauk\", field \"posisi\": required, but the list is empty "
          "or one of its entries is not set",
      f + "\"Ikan\", component \"randomlauk\", field \"posisi\": required, but the list is empty "
          "or one of its entries is not set",
      f + "\"Tangkap\", component \"troktriger\", field \"scene\": required, but the text is empty",
      f + "\"Pintu\", component \"pintujamsker\", field \"liatt\"" + ref,
      f + "\"Pintu\", component \"pintujamsker\", field \"player\"" + ref,
      f + "\"Pintu\", component \"pintujamsker\", field \"trans\"" + ref,
      f + "\"Pintu\", component \"pintujamsker\", field \"sfx\"" + ref,
      f + "\"Pintu\", component \"pintujamsker\", field \"pukulsfx\"" + ref,
      f + "\"Pintu\", component \"pintujamsker\", field \"kameraazoom\"" + ref,
      f + "\"Lauk\", component \"ambillauk\", field \"lauk\"" + ref,
      // A template is checked where it is placed: the placement that fills the hole passes, the
      // template's own file is not blamed.
      f + "\"HantuLubang\", component \"pasliat\", field \"mata\"" + ref,
  };
  // The noodles' own fields (liatt, dadozadi, sfxtrok) are needed only by the noodles: a plain
  // dish may leave them empty, so they are not required.
  auto startsWith = [](const std::string& s, const std::string& p) { return s.rfind(p, 0) == 0; };
  for (const std::string& e : expected)
    EXPECT_TRUE(std::any_of(problems.begin(), problems.end(),
                            [&](const std::string& p) { return startsWith(p, e); }))
        << "missing: " << e;
  EXPECT_EQ(problems.size(), expected.size()) << ::testing::PrintToString(problems);
}

TEST(StoryHoles, TheStoryFixturesAndTheGameAssetsValidateClean) {
  for (const std::string dir : {LAMPLIGHT_FIXTURES "/story", LAMPLIGHT_FIXTURES "/story_bench",
                                LAMPLIGHT_SOURCE_DIR "/assets"})
    EXPECT_EQ(engine::data::validateAll(engine::Resources(dir)), std::vector<std::string>{}) << dir;
}

TEST(StoryHoles, EveryComponentMeetsMissingReferencesWithOneNamedErrorPerField) {
  StoryWorld w("menu");
  engine::Scene& scene = *w.engine.activeScene();
  engine::SceneObject& walker = scene.createObject("Pemain");
  walker.tag("Player");
  auto* walkerCollider = walker.addComponent<engine::physics::BoxCollider>();
  engine::SceneObject& chaser = scene.createObject("Troktrok");
  chaser.tag("dadozadi");
  auto* chaserCollider = chaser.addComponent<engine::physics::BoxCollider>();

  std::vector<std::pair<engine::SceneObject*, engine::Component*>> made;
  for (const std::string& name : storyTypes) {
    const engine::reflect::Type* type = engine::reflect::Registry::instance().findByName(name);
    ASSERT_NE(type, nullptr) << name;
    engine::SceneObject& o = scene.createObject("Lubang_" + name);
    engine::Component* c = o.addComponent(*type);
    ASSERT_NE(c, nullptr) << name;
    // Every flag on (but the one that retires the hand axe) and every count at 1, so that each
    // per-frame branch is taken.
    const Value self = Value::ref(c);
    for (const Member* m : type->instanceMembers()) {
      if (!m->isField() || !m->canWrite() || m->declaringType().module() == "engine") continue;
      if (m->valueType()->kind() == TypeKind::Bool)
        m->write(self, Value::of(m->name() != "udhsemua"));
      if (m->valueType()->kind() == TypeKind::Int) m->write(self, Value::of(1));
    }
    made.emplace_back(&o, c);
  }
  w.frame(2);
  for (auto [o, c] : made) {
    for (auto* other : {static_cast<engine::Component*>(walkerCollider),
                        static_cast<engine::Component*>(chaserCollider)}) {
      w.engine.triggerContact(*o, *other, true);
      w.engine.triggerContact(*o, *other, false);
    }
    // Every operation without an argument, the interaction included.
    for (const Member* m : c->type().instanceMembers())
      if (m->isMethod() && m->parameterCount() == 0 && o->activeInHierarchy())
        w.engine.guarded(*c, m->name().c_str(), [&, c = c] { m->call(Value::ref(c)); });
  }
  w.frame(StoryWorld::framesFor(30));

  // Every error names the object, the component and the field (or, for what the object itself
  // lacks, the object and the component), once for each.
  const std::regex hole(
      "object \"Lubang_(\\w+)\", component \"(\\w+)\"(?:, field \"(\\w+)\")?: .*");
  std::set<std::string> seen;
  std::set<std::string> reporting;
  for (const std::string& line : w.lines(engine::log::Level::Error)) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(line, m, hole)) << line;
    EXPECT_EQ(m[1], m[2]) << line;
    EXPECT_TRUE(seen.insert(m[2].str() + "." + m[3].str() + (m[3].matched ? "" : line)).second)
        << "reported twice: " << line;
    const engine::reflect::Type* type = engine::reflect::Registry::instance().findByName(m[2]);
    if (m[3].matched) {
      EXPECT_FALSE(type->instanceLookup(m[3]).empty()) << "no such field: " << line;
    }
    reporting.insert(m[2]);
  }
  for (const std::string& name : storyTypes) EXPECT_TRUE(reporting.count(name)) << name;
}

}  // namespace
