// Templates placed by name in scene and template files: every placement makes objects of its
// own, the template's references stay inside its instance, the placement's keys and overrides
// reach into it and out into the placing file, templates place templates, and every mistake is a
// problem that names the placement.
#include "data_fixture.h"
#include "engine/data/validate.h"

namespace datatest {
namespace {

// A lamp: its Sample points at its own flame and calls the flame's Target.
constexpr const char* lampTemplate = R"({
  "name": "Lamp",
  "components": [{"type": "Sample", "fields": {"title": "lamp", "speed": 1, "other": "Lamp/Flame",
    "target": "Lamp/Flame", "call": {"target": "Lamp/Flame", "component": "Target", "operation": "ping"}}}],
  "children": [
    {"name": "Flame", "position": [0, 0.2, 0], "components": [{"type": "Target"}]},
    {"name": "Glass", "children": [{"name": "Rim", "components": [{"type": "Target", "enabled": false}]}]}
  ]
})";

// GoogleTest builds a fresh fixture for each test, so every test starts with a new folder holding
// only Lamp.json. A test that needs further templates writes them itself before it calls scene().
struct Placing : ::testing::Test {
  TempFolder folder;
  Builds builds;

  void SetUp() override { folder.write("templates/Lamp.json", lampTemplate); }
  // Takes the raw JSON of one or more objects, separated by commas, and wraps it in the scene's
  // "objects" array. Each call overwrites the same scenes/s.json before building it, so a test can
  // call this in a loop while the templates it wrote stay in place.
  Builds::Result scene(const std::string& objects) {
    folder.write("scenes/s.json", std::string(R"({"objects": [)") + objects + "]}");
    return builds.build(folder.resources(), "s");
  }
};

// Places one template three ways: bare, so the object keeps the template root's name; renamed at
// the top level with its own keys; and renamed as a child of an ordinary object.
TEST_F(Placing, EachPlacementMakesItsOwnObjectsWithItsOwnReferences) {
  auto built = scene(R"(
    {"template": "Lamp"},
    {"template": "Lamp", "name": "Porch", "position": [4, 0, 1], "rotation": [0, 90, 0],
     "scale": [2, 2, 2], "active": false},
    {"name": "Shelf", "children": [{"template": "Lamp", "name": "Small"}]})");
  ASSERT_TRUE(built.problems.empty()) << lines(built.problems);
  engine::Scene& s = *built.scene;
  engine::SceneObject* first = s.find("Lamp");
  engine::SceneObject* porch = s.find("Porch");
  engine::SceneObject* small = s.find("Shelf/Small");
  ASSERT_TRUE(first && porch && small);
  // The template writes its references as "Lamp/Flame", yet two of the instances have no object
  // called Lamp. For the third lamp the same text has to reach "Shelf/Small/Flame", so the root's
  // name in a template path stands for the instance, whatever it is called and wherever it sits.
  for (engine::SceneObject* lamp : {first, porch, small}) {
    SCOPED_TRACE(lamp->path());
    engine::SceneObject* flame = s.find(lamp->path() + "/Flame");
    ASSERT_NE(flame, nullptr);
    auto* sample = lamp->getComponent<Sample>();
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(sample->other.get(), flame) << "a template's reference stays in its instance";
    // The same text, "Lamp/Flame", gives the object for the field above and that object's Target
    // here: the type of the field decides what a path yields.
    EXPECT_EQ(sample->target.get(), flame->getComponent<Target>());
    EXPECT_EQ(sample->call.target.get(), flame);
    EXPECT_EQ(sample->title, "lamp");
  }
  EXPECT_NE(first->getComponent<Sample>(), porch->getComponent<Sample>());
  EXPECT_EQ(small->transform().parent(), &s.find("Shelf")->transform());
  // The placement's own keys win over the template root's.
  EXPECT_FALSE(porch->activeSelf());
  // The first lamp comes from the same template as Porch, so this also shows that Porch's
  // "active": false did not leak into the other instance.
  EXPECT_TRUE(first->activeSelf());
  EXPECT_EQ(porch->transform().localPosition(), glm::vec3(4, 0, 1));
  // The angle is compared with a tolerance because turning a rotation into Euler angles can round;
  // position and scale must match exactly.
  EXPECT_NEAR(porch->transform().localEulerAngles().y, 90, 1e-3);
  EXPECT_EQ(porch->transform().localScale(), glm::vec3(2, 2, 2));
  // The placement moves and scales only the root. Flame's local position stays as the template
  // wrote it, since it is relative to its parent.
  EXPECT_EQ(s.find("Porch/Flame")->transform().localPosition(), glm::vec3(0, 0.2f, 0));
}

// Two kinds of path meet here. An override's "object" starts below the template's root ("Flame",
// "Glass/Rim"), while references inside its "fields" are paths of the scene file ("Player").
// Player also refers to Porch before Porch appears in the file.
TEST_F(Placing, OverridesReachInsideAndReferencesCrossBothWays) {
  auto built = scene(R"(
    {"name": "Player", "components": [{"type": "Target", "id": "me"},
      {"type": "Sample", "fields": {"other": "Porch/Glass/Rim", "target": {"object": "Porch/Flame"}}}]},
    {"template": "Lamp", "name": "Porch",
     "components": [{"type": "Target", "id": "extra"}],
     "children": [{"name": "Moth", "components": [{"type": "Sample", "fields": {"other": "Porch"}}]}],
     "overrides": [
       {"component": "Sample", "fields": {"title": "porch lamp", "other": "Player",
          "anyComponent": {"id": "me"},
          "call": {"target": "Player", "component": "Target", "operation": "say", "argument": "hi"}}},
       {"object": "Flame", "active": false, "position": [0, 1, 0]},
       {"object": "Glass/Rim", "component": "Target", "enabled": true},
       {"object": "Glass", "components": [{"type": "Sample", "fields": {"target": {"id": "extra"}}}]}
     ]})");
  ASSERT_TRUE(built.problems.empty()) << lines(built.problems);
  engine::Scene& s = *built.scene;
  engine::SceneObject* player = s.find("Player");
  engine::SceneObject* porch = s.find("Porch");
  ASSERT_TRUE(player && porch);
  auto* lamp = porch->getComponent<Sample>();
  EXPECT_EQ(lamp->title, "porch lamp");
  EXPECT_EQ(lamp->speed, 1) << "fields the override leaves out keep the template's value";
  EXPECT_EQ(lamp->other.get(), player) << "an override points out into the scene";
  EXPECT_EQ(lamp->anyComponent.get(), player->getComponent<Target>()) << "ids are the scene's";
  // No override touches "target", so the template's own reference must survive next to the
  // overridden "other" and "call" of the same component.
  EXPECT_EQ(lamp->target.get(), s.find("Porch/Flame")->getComponent<Target>());
  // The call has to run before the next check: "hi" can reach Player's Target only if both the new
  // target and the argument replaced the template's ping on Flame.
  ASSERT_TRUE(lamp->call.invoke());
  EXPECT_EQ(player->getComponent<Target>()->said, "hi");

  EXPECT_FALSE(s.find("Porch/Flame")->activeSelf());
  EXPECT_EQ(s.find("Porch/Flame")->transform().localPosition(), glm::vec3(0, 1, 0));
  // The template declares Rim's Target disabled, so a true here can come only from the override,
  // which gives "enabled" and no "fields".
  EXPECT_TRUE(s.find("Porch/Glass/Rim")->getComponent<Target>()->enabled());
  // Glass has no Sample in the template. "components" in an override adds a component, while
  // "component" picks one that is already there.
  auto* added = s.find("Porch/Glass")->getComponent<Sample>();
  ASSERT_NE(added, nullptr);
  // The template's root has no Target of its own, so the one found here is the "extra" that the
  // placement added, reached by its id from inside the instance.
  EXPECT_EQ(added->target.get(), porch->getComponents<Target>().back());
  EXPECT_EQ(s.find("Porch/Moth")->getComponent<Sample>()->other.get(), porch);

  // The scene names the instance's objects under the instance's name.
  auto* looking = player->getComponent<Sample>();
  EXPECT_EQ(looking->other.get(), s.find("Porch/Glass/Rim"));
  EXPECT_EQ(looking->target.get(), s.find("Porch/Flame")->getComponent<Target>());
}

// Each file's references use that file's own names: Post reaches into the nested lamp as
// "Post/Top/Flame", and its override points that lamp back at "Post". Both must land in the right
// instance once the scene renames Post to East and West.
TEST_F(Placing, TemplatesPlaceTemplatesAndOverridesReachThroughBoth) {
  folder.write("templates/Post.json", R"({
    "name": "Post",
    "components": [{"type": "Sample", "fields": {"other": "Post/Top/Flame"}}],
    "children": [{"template": "Lamp", "name": "Top", "position": [0, 3, 0],
                  "overrides": [{"component": "Sample", "fields": {"title": "post lamp", "other": "Post"}}]}]
  })");
  // East's first override passes through the nested placement by the path "Top/Flame". The second
  // names no "object", so it changes the Sample on Post's root and not the one on the lamp below
  // it.
  auto built = scene(R"(
    {"template": "Post", "name": "East",
     "overrides": [{"object": "Top/Flame", "active": false}, {"component": "Sample", "fields": {"count": 3}}]},
    {"template": "Post", "name": "West"},
    {"name": "Eye", "components": [{"type": "Sample", "fields": {"other": "West/Top/Glass/Rim"}}]})");
  ASSERT_TRUE(built.problems.empty()) << lines(built.problems);
  engine::Scene& s = *built.scene;
  for (const char* post : {"East", "West"}) {
    SCOPED_TRACE(post);
    engine::SceneObject* root = s.find(post);
    engine::SceneObject* top = s.find(std::string(post) + "/Top");
    ASSERT_TRUE(root && top);
    // For East this also checks that overriding "count" left the template's "other" in the same
    // Sample alone.
    EXPECT_EQ(root->getComponent<Sample>()->other.get(), s.find(std::string(post) + "/Top/Flame"));
    EXPECT_EQ(top->getComponent<Sample>()->title, "post lamp");
    EXPECT_EQ(top->getComponent<Sample>()->other.get(), root);
    EXPECT_EQ(top->transform().localPosition(), glm::vec3(0, 3, 0));
  }
  EXPECT_FALSE(s.find("East/Top/Flame")->activeSelf());
  // West shares both templates with East but has no overrides, so its flame must stay active.
  EXPECT_TRUE(s.find("West/Top/Flame")->activeSelf());
  EXPECT_EQ(s.find("East")->getComponent<Sample>()->count, 3);
  EXPECT_EQ(s.find("Eye")->getComponent<Sample>()->other.get(), s.find("West/Top/Glass/Rim"));
}

TEST_F(Placing, MistakesAreProblemsThatNameThePlacement) {
  // Loop places itself directly; Ping and Pong do so through each other, which gives the longer
  // chain Ping -> Pong -> Ping.
  folder.write("templates/Loop.json", R"({"name": "Loop", "children": [{"template": "Loop"}]})");
  folder.write("templates/Ping.json", R"({"name": "Ping", "children": [{"template": "Pong"}]})");
  folder.write("templates/Pong.json", R"({"name": "Pong", "children": [{"template": "Ping"}]})");
  folder.write(
      "templates/Broken.json",
      R"({"name": "Broken", "components": [{"type": "Sample", "fields": {"speeed": 1}}]})");
  // "objects" is the text handed to scene(), and "problem" is a piece of the expected message, not
  // the whole of it. The first two cases check two pieces of one message and leave the text
  // between them unmatched.
  struct Case {
    const char* objects;
    const char* problem;
  };
  // A nested problem is told file by file, each with its own names. Placing Ping as "P" gives
  // object "P" in the scene, then "Ping/Pong" in Ping.json, then "Pong/Ping" in Pong.json, where
  // the cycle closes. A placement without a usable name is called by its index, "#0".
  const Case cases[] = {
      {R"({"template": "Lmap"})",
       R"(scenes/s.json: object "Lmap", key "template": unknown template "Lmap" (there is no templates/Lmap.json in )"},
      {R"({"template": "Lmap"})", R"(; did you mean "Lamp"?)"},
      {R"({"template": 3})",
       R"(object "#0", key "template": expected the name of a template, got a number (3))"},
      {R"({"template": "Lamp", "overrides": [{"object": "Flam", "active": false}]})",
       R"(scenes/s.json: object "Lamp", key "overrides[0].object": template "Lamp" has no object "Flam" (paths start below the template's root); did you mean "Flame"?)"},
      {R"({"template": "Lamp", "overrides": [{"object": "Flame", "component": "Smaple", "fields": {}}]})",
       R"(object "Lamp/Flame", key "overrides[0].component": unknown component type "Smaple"; did you mean "Sample"?)"},
      {R"({"template": "Lamp", "overrides": [{"object": "Flame", "component": "Sample", "fields": {}}]})",
       R"(object "Lamp/Flame", key "overrides[0].component": object "Flame" of template "Lamp" has no Sample (it has Transform, Target); add one with "components")"},
      {R"({"template": "Lamp", "overrides": [{"component": "Sample", "fields": {"titel": "x"}}]})",
       R"(object "Lamp", component "Sample", field "titel": Sample has no field "titel"; did you mean "title"?)"},
      {R"({"template": "Lamp", "overrides": [{"component": "Sample", "fields": {"other": "Nowhere"}}]})",
       R"(object "Lamp", component "Sample", field "other": no object "Nowhere" in this file)"},
      {R"({"template": "Lamp", "overrides": [{"fields": {"title": "x"}}]})",
       R"(object "Lamp", key "overrides[0]": an override of "fields" or "enabled" names its "component" (a type name))"},
      {R"({"template": "Lamp", "overrides": [{"component": "Sample", "fields": {"title": "a"}},
                                             {"component": "Sample", "fields": {"title": "b"}}]})",
       R"(object "Lamp", component "Sample", field "title": this field is overridden twice)"},
      {R"({"template": "Lamp", "overides": []})",
       R"(object "Lamp": unknown key "overides"; did you mean "overrides"?)"},
      {R"({"template": "Lamp", "overrides": [{"object": "Flame", "actve": false}]})",
       R"(object "Lamp", key "overrides[0]": unknown key "actve"; did you mean "active"?)"},
      {R"({"template": "Lamp", "overrides": {}})",
       R"(object "Lamp", key "overrides": expected an array of overrides)"},
      {R"({"template": "Lamp", "name": "A/B"})",
       R"(object "A/B", key "name": a name cannot hold "/")"},
      {R"({"template": "Loop"})",
       R"(object "Loop", template "Loop": templates/Loop.json: object "Loop/Loop", key "template": template "Loop" places itself (Loop -> Loop))"},
      {R"({"template": "Ping", "name": "P"})",
       R"(scenes/s.json: object "P", template "Ping": templates/Ping.json: object "Ping/Pong", template "Pong": templates/Pong.json: object "Pong/Ping", key "template": template "Ping" places itself (Ping -> Pong -> Ping))"},
      {R"({"template": "Broken"})",
       R"(scenes/s.json: object "Broken", template "Broken": templates/Broken.json: object "Broken", component "Sample", field "speeed": Sample has no field "speeed"; did you mean "speed"?)"},
      {R"({"template": "../scenes/s"})",
       R"(key "template": not a valid template name: "../scenes/s")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.objects);
    auto built = scene(c.objects);
    const std::string all = lines(built.problems);
    // Searching the joined text lets a case pass when other problems are reported beside the
    // expected one; on failure the whole list is printed.
    EXPECT_NE(all.find(c.problem), std::string::npos) << all;
  }
}

TEST_F(Placing, TheEngineLoadsAndInstantiatesPlacementsAndValidationFindsCycles) {
  folder.write("templates/Post.json",
               R"({"name": "Post", "children": [{"template": "Lamp", "name": "Top"}]})");
  folder.write("scenes/yard.json",
               R"({"objects": [{"template": "Post"}, {"template": "Post", "name": "Second"}]})");
  engine::Engine engine(engine::EngineOptions{folder.root(), "", 0});
  engine::data::SceneFiles files;
  engine.setSceneSource(&files);
  engine.loadScene("yard");
  engine.step(1.0 / 60);
  ASSERT_EQ(engine.lastLoadError(), "");
  // This test's Post has no Sample of its own, so the two come from the lamps inside the two
  // placed Posts.
  EXPECT_EQ(engine.findAll<Sample>().size(), 2u);
  engine::SceneObject* made = engine.instantiate("Post");
  ASSERT_NE(made, nullptr);
  // The search starts at the new object, so its path leaves out "Post". The yard already holds an
  // object of that name, and a path from the scene's root could find that one instead.
  EXPECT_EQ(made->transform().find("Top/Flame")->object().getComponent<Target>(),
            made->transform().find("Top")->object().getComponent<Sample>()->target.get());
  EXPECT_EQ(engine.findAll<Sample>().size(), 3u);

  // The files must validate without problems first, so that the problems found below can come only
  // from the Lamp.json written next.
  EXPECT_TRUE(engine::data::validateAll(engine, folder.resources()).empty());
  // Post still places Lamp, so making Lamp place Post closes the cycle Lamp -> Post -> Lamp
  // without touching Post.json or the scene.
  folder.write("templates/Lamp.json", R"({"name": "Lamp", "children": [{"template": "Post"}]})");
  const auto problems = engine::data::validateAll(engine, folder.resources());
  const std::string all = lines(problems);
  EXPECT_NE(
      all.find("templates/Lamp.json: object \"Lamp/Post\", template \"Post\": templates/Post.json: "
               "object \"Post/Top\", key \"template\": template \"Lamp\" places itself (Lamp -> "
               "Post -> Lamp)"),
      std::string::npos)
      << all;
  // yard.json did not change, but it places Post, so the cycle is reported there too, under the
  // placement that leads into it.
  EXPECT_NE(all.find("scenes/yard.json: object \"Post\", template \"Post\""), std::string::npos)
      << all;
}

}  // namespace
}  // namespace datatest
