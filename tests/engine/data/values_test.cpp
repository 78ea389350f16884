// Every kind of value a scene file can hold, read into fields and written back out.
#include <cstring>
#include <glm/gtc/epsilon.hpp>

#include "data_fixture.h"
#include "engine/data/json_value.h"

namespace datatest {
namespace {

using engine::data::Json;

bool near(const glm::vec3& a, const glm::vec3& b) {
  return glm::all(glm::epsilonEqual(a, b, 1e-4f));
}

class Values : public testing::Test {
 protected:
  void SetUp() override {
    built = builds.build(engine::Resources(fixtures("valid")), "values");
    ASSERT_TRUE(built.problems.empty()) << lines(built.problems);
    holder = built.scene->find("Holder");
    child = built.scene->find("Holder/Child");
    ASSERT_TRUE(holder && child);
    sample = holder->getComponent<Sample>();
    callee = child->getComponent<Target>();
    ASSERT_TRUE(sample && callee);
  }
  Builds builds;
  Builds::Result built;
  engine::SceneObject* holder = nullptr;
  engine::SceneObject* child = nullptr;
  Sample* sample = nullptr;
  Target* callee = nullptr;
};

TEST_F(Values, ObjectKeys) {
  EXPECT_EQ(holder->tag(), "Player");
  EXPECT_EQ(holder->layer(), 5);  // "UI"
  EXPECT_EQ(child->layer(), 9);
  EXPECT_TRUE(holder->activeSelf());
  EXPECT_FALSE(child->activeSelf());
  EXPECT_EQ(child->tag(), "Untagged");
  EXPECT_EQ(child->parent(), holder);
  EXPECT_TRUE(near(holder->transform().localPosition(), {1, 2, 3}));
  // A partial vector changes only the named fields: scale keeps x and z at 1.
  EXPECT_TRUE(near(holder->transform().localScale(), {1, 2, 1}));
  EXPECT_TRUE(near(holder->transform().localEulerAngles(), {0, 90, 0}));
  EXPECT_TRUE(near(holder->transform().forward(), {1, 0, 0}));
  // A quaternion of a quarter turn about Z.
  EXPECT_TRUE(near(child->transform().localRotation() * glm::vec3(1, 0, 0), {0, 1, 0}));
  EXPECT_FALSE(sample->enabled());
  EXPECT_TRUE(callee->enabled());
}

TEST_F(Values, PrimitivesEnumsAndValueTypes) {
  EXPECT_TRUE(sample->flag);
  EXPECT_EQ(sample->count, -7);
  EXPECT_FLOAT_EQ(sample->speed, 2.5f);
  EXPECT_DOUBLE_EQ(sample->precise, 0.125);
  EXPECT_EQ(sample->title, "Bangun");
  EXPECT_EQ(sample->maybe, std::nullopt);  // null clears the "preset" default
  EXPECT_EQ(sample->mood, Mood::Nervous);
  EXPECT_EQ(sample->v2, glm::vec2(1, 2));
  EXPECT_EQ(sample->v3, glm::vec3(3, 0, 5));
  EXPECT_EQ(sample->v4, glm::vec4(1, 2, 3, 4));
  EXPECT_EQ(sample->q, glm::quat(1, 0, 0, 0));  // [x, y, z, w] = [0, 0, 0, 1]
  EXPECT_EQ(sample->color, engine::Color(1, 128 / 255.0f, 0, 128 / 255.0f));
}

TEST_F(Values, CollectionsAndRecords) {
  EXPECT_EQ(sample->numbers, (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(sample->words, (std::vector<std::string>{"satu", "dua"}));
  EXPECT_EQ(sample->points, (std::vector<glm::vec3>{{0, 0, 0}, {1, 2, 3}}));
  ASSERT_EQ(sample->colors.size(), 3u);
  EXPECT_EQ(sample->colors[0], engine::Color(1, 0, 0, 1));
  EXPECT_EQ(sample->colors[1], engine::Color(0, 1, 0, 1));
  EXPECT_EQ(sample->colors[2], engine::Color(0, 0, 1, 0.5f));
  EXPECT_EQ(sample->moods, (std::vector<Mood>{Mood::Scared, Mood::Calm}));
  EXPECT_EQ(sample->grid, (std::vector<std::vector<int>>{{1, 2}, {}, {3}}));
  EXPECT_EQ(std::vector<std::string>(sample->names.begin(), sample->names.end()),
            (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(sample->line.text, "Halo");
  EXPECT_FLOAT_EQ(sample->line.pause, 0.5f);
  ASSERT_EQ(sample->lines.size(), 2u);
  EXPECT_EQ(sample->lines[0].text, "Siapa itu?");
  EXPECT_EQ(sample->lines[1].text, std::nullopt);
  EXPECT_FLOAT_EQ(sample->lines[1].pause, 1.0f);
  EXPECT_EQ(sample->step.label, "pagi");
  ASSERT_EQ(sample->step.lines.size(), 1u);
  EXPECT_EQ(sample->step.lines[0].text, "Bangun!");
}

TEST_F(Values, ReferencesAndCalls) {
  EXPECT_EQ(sample->other.get(), child);
  EXPECT_EQ(sample->anchor.get(), &child->transform());
  EXPECT_EQ(sample->target.get(), callee);
  EXPECT_EQ(sample->anyComponent.get(), sample);
  ASSERT_EQ(sample->group.size(), 3u);
  EXPECT_EQ(sample->group[0].get(), holder);
  EXPECT_EQ(sample->group[1].get(), child);
  EXPECT_EQ(sample->group[2].get(), nullptr);
  ASSERT_EQ(sample->targets.size(), 2u);
  EXPECT_EQ(sample->targets[0].get(), callee);
  EXPECT_EQ(sample->targets[1].get(), callee);
  EXPECT_EQ(sample->anything.toInt(), 42);
  EXPECT_EQ(sample->tune, tuneNamed("knock"));  // a resource, by name

  EXPECT_EQ(sample->call.target.get(), child);
  EXPECT_EQ(sample->call.component, "Target");
  EXPECT_EQ(sample->call.operation, "pingWith");
  ASSERT_TRUE(sample->call.invoke());
  EXPECT_EQ(callee->last, 9);
  ASSERT_EQ(sample->calls.size(), 3u);
  ASSERT_TRUE(sample->calls[0].invoke());
  ASSERT_TRUE(sample->calls[1].invoke());
  ASSERT_TRUE(sample->calls[2].invoke());  // a resource argument, by name
  EXPECT_EQ(callee->played, tuneNamed("chime"));
  EXPECT_EQ(callee->pings, 1);
  EXPECT_EQ(callee->said, "halo");
}

// Writing a component's fields and reading them into a fresh one gives the same fields: both
// directions agree on every form.
TEST_F(Values, WrittenFieldsReadBackTheSame) {
  const Json dumped = engine::data::fieldsToJson(engine::reflect::Value::ref(sample));
  Json fields = dumped;
  fields.erase("twice");  // read-only
  // A resource writes out as its fields and is named by text when read.
  EXPECT_EQ(dumped["tune"], (Json{{"name", "knock"}}));
  fields["tune"] = "knock";
  // References are written as paths and the component type, which read back as they are.
  EXPECT_EQ(dumped["target"], (Json{{"object", "Holder/Child"}, {"component", "Target"}}));
  EXPECT_EQ(dumped["other"], (Json{{"object", "Holder/Child"}}));
  EXPECT_EQ(dumped["group"][2], nullptr);
  EXPECT_EQ(dumped["mood"], "Nervous");
  EXPECT_EQ(dumped["speed"], 2.5);
  EXPECT_EQ(dumped["maybe"], nullptr);
  EXPECT_EQ(dumped["twice"], -14);

  TempFolder folder;
  Json scene = {
      {"objects",
       Json::array({{{"name", "Holder"},
                     {"components", Json::array({{{"type", "Sample"}, {"fields", fields}}})},
                     {"children",
                      Json::array({{{"name", "Child"},
                                    {"components", Json::array({{{"type", "Target"}}})}}})}}})}};
  folder.write("scenes/again.json", scene.dump(2));
  auto again = builds.build(folder.resources(), "again");
  ASSERT_TRUE(again.problems.empty()) << lines(again.problems);
  auto* copy = Builds::component<Sample>(*again.scene, "Holder");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(engine::data::fieldsToJson(engine::reflect::Value::ref(copy)), dumped);
}

TEST(JsonValues, WritingForms) {
  using engine::data::toJson;
  using engine::reflect::Value;
  EXPECT_EQ(toJson(Value::of(0.1f)), 0.1);  // floats in their shortest form
  EXPECT_EQ(toJson(Value::copyOf(glm::vec3(1, 2, 3))), Json::array({1, 2, 3}));
  EXPECT_EQ(toJson(Value::copyOf(engine::Color(1, 0.5f, 0, 1))), Json::array({1, 0.5, 0, 1}));
  EXPECT_EQ(toJson(Value::enumValue(engine::reflect::typeOf<Mood>(), 2)), "Scared");
  EXPECT_EQ(toJson(Value::enumValue(engine::reflect::typeOf<Mood>(), 9)),
            9);  // undeclared: its number
  EXPECT_EQ(toJson(Value()), nullptr);
  Line line{std::nullopt, 2};
  EXPECT_EQ(toJson(Value::ref(&line)), (Json{{"text", nullptr}, {"pause", 2}}));
}

TEST(JsonValues, ReadingValuesThatLiveNowhere) {
  using engine::data::readValue;
  using engine::reflect::typeOf;
  std::string error;
  auto color = readValue(typeOf<engine::Color>(), "#336699", error);
  ASSERT_TRUE(color) << error;
  EXPECT_EQ(*color->as<engine::Color>(),
            engine::Color(0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 1));
  auto mood = readValue(typeOf<Mood>(), "Calm", error);
  ASSERT_TRUE(mood) << error;
  EXPECT_EQ(mood->toInt(), 0);
  EXPECT_FALSE(readValue(typeOf<glm::vec3>(), Json::array({1, "b", "c"}), error));
  EXPECT_EQ(error,
            "y: expected a number, got the text \"b\"\nz: expected a number, got the text \"c\"");
  EXPECT_FALSE(readValue(typeOf<engine::reflect::Value>(), Json{{"object", "A"}}, error));
  EXPECT_EQ(error, "references are resolved only when a scene is built");
}

// Vectors given as arrays of numbers are read by a shorter way than other value types. Each
// array here must read exactly as the same numbers given by field name, the general way: the
// same bits, or the same problems in the same words.
TEST(JsonValues, VectorArraysReadAsTheSameFieldsByName) {
  struct Collect : engine::data::ReadListener {
    std::vector<std::string> problems;
    void problem(const std::string& field, const std::string& message) override {
      problems.push_back(field + ": " + message);
    }
  };
  const char* names[] = {"x", "y", "z", "w"};
  struct Case {
    const char* field;
    Json array;
  };
  const Case cases[] = {
      {"v3", Json::parse("[1, 2.5, -3]")},
      {"v3", Json::parse("[0.1, -0.0, 1e-45]")},  // the smallest float, rounded from a double
      {"v3", Json::parse("[3.4028234663852886e38, -7, 16777217]")},  // the largest; 2^24 + 1
      {"v2", Json::parse("[-1, 9007199254740993]")},
      {"v4", Json::parse("[1, 2, 3, 4]")},
      {"v3", Json::parse("[1, 2, 1e39]")},                  // beyond a float
      {"v3", Json::parse("[1, 18446744073709551615, 3]")},  // beyond a whole number
      {"v3", Json::parse("[1, \"2\", 3]")},
      {"v3", Json::parse("[1, null, true]")},
      {"v2", Json::parse("[1, 2, 3]")},  // too many
      {"v4", Json::parse("[1, 2, 3]")},  // too few
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.array.dump());
    Sample byArray, byName;
    byArray.v2 = byName.v2 = {5, 6};
    byArray.v3 = byName.v3 = {5, 6, 7};
    byArray.v4 = byName.v4 = {5, 6, 7, 8};
    Json named = Json::object();
    for (std::size_t i = 0; i < c.array.size() && i < 4; ++i) named[names[i]] = c.array[i];
    Collect arrayProblems, nameProblems;
    engine::data::readFields(engine::reflect::Value::ref(&byArray), Json{{c.field, c.array}},
                             arrayProblems);
    const bool countFits = c.array.size() == (std::string(c.field) == "v2"   ? 2u
                                              : std::string(c.field) == "v3" ? 3u
                                                                             : 4u);
    if (!countFits) {
      // The array form alone can have the wrong length; it is refused and nothing changes.
      ASSERT_EQ(arrayProblems.problems.size(), 1u);
      EXPECT_NE(arrayProblems.problems[0].find("expected a Vector"), std::string::npos)
          << arrayProblems.problems[0];
      EXPECT_EQ(byArray.v2, byName.v2);
      EXPECT_EQ(byArray.v3, byName.v3);
      EXPECT_EQ(byArray.v4, byName.v4);
      continue;
    }
    engine::data::readFields(engine::reflect::Value::ref(&byName), Json{{c.field, named}},
                             nameProblems);
    EXPECT_EQ(arrayProblems.problems.empty(), nameProblems.problems.empty());
    // The general way names the field by its member ("v3.z"); the array's own problem words
    // are the same after it.
    for (std::size_t i = 0; i < arrayProblems.problems.size(); ++i) {
      ASSERT_LT(i, nameProblems.problems.size());
      EXPECT_EQ(arrayProblems.problems[i], nameProblems.problems[i]);
    }
    EXPECT_EQ(std::memcmp(&byArray.v2, &byName.v2, sizeof byName.v2), 0);
    EXPECT_EQ(std::memcmp(&byArray.v3, &byName.v3, sizeof byName.v3), 0);
    EXPECT_EQ(std::memcmp(&byArray.v4, &byName.v4, sizeof byName.v4), 0);
  }
}

}  // namespace
}  // namespace datatest
