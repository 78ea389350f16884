// Load errors: each names the file, the object path, the component and the field, and suggests the
// nearest known name; every problem of a file is reported, and any one of them fails the load.
#include "data_fixture.h"

namespace datatest {
namespace {

// A scene with the objects every case may point at.
std::string sceneWith(const std::string& doorComponents, const std::string& extraObjects = "") {
  // Player comes first and has a Target with the id "alarm", so the cases have a real object,
  // component and id to miss by a letter, as "Playr" and "alrm" do. `doorComponents` goes into the
  // array as it stands and may be left empty or hold several components. The comma before
  // `extraObjects` is written only when there are some, because JSON allows none before the
  // closing bracket.
  return R"({"objects": [
    {"name": "Player", "components": [{"type": "Target", "id": "alarm"}]},
    {"name": "Door", "components": [)" +
         doorComponents + R"(]})" + (extraObjects.empty() ? "" : ", " + extraObjects) + "]}";
}

// Takes the members of "fields" without their braces: `"sped": 1` becomes `{"type": "Sample",
// "fields": {"sped": 1}}` on the object Door. To add objects as well, a case has to call
// sceneWith() itself or edit the finished text.
std::string sampleWith(const std::string& fields) {
  return sceneWith(R"({"type": "Sample", "fields": {)" + fields + "}}");
}

// One broken file and what must be said about it. A new case needs no code besides its row in the
// table below.
struct Case {
  // Also becomes the name of the test, so no two cases may have texts that differ only in spaces
  // and punctuation.
  const char* what;
  // The full text of the scene file, not just the part that is wrong.
  std::string content;
  // A fragment may stop wherever the rest of a message would vary. The one for the unknown
  // template ends at "in ", just before the folder, which is made anew for each test.
  std::vector<std::string> expected;  // one fragment per problem, in order
};

// GoogleTest finds this function by its name and argument type, so it has to stay in the namespace
// of Case. With it a failure shows the short description in place of the raw contents of the
// struct.
void PrintTo(const Case& c, std::ostream* out) { *out << c.what; }

// Holds no state; each case makes its own folder and engine in the test body, so no case can
// disturb another.
class LoadErrors : public testing::TestWithParam<Case> {};

// Writes the case's text as the only scene, builds it and compares the problems one by one. The
// number of problems counts as much as their words: a call to the missing object "Nobody" must
// give one problem, not a second one about the operation that could not be looked up.
TEST_P(LoadErrors, NameThePlaceAndSuggest) {
  const Case& c = GetParam();
  TempFolder folder;
  // The name is part of the contract with the table, where `door` and many fragments spell out
  // "scenes/s.json".
  folder.write("scenes/s.json", c.content);
  Builds builds;
  auto built = builds.build(folder.resources(), "s");
  // Has to be an ASSERT: it ends the test when the counts differ, so the loop below cannot index
  // past the end of the problems.
  ASSERT_EQ(built.problems.size(), c.expected.size()) << lines(built.problems);
  // Pairs problem i with fragment i, so the order is checked too. For the misspelt "objcts" the
  // unknown key comes first and the absent "objects" second.
  for (std::size_t i = 0; i < c.expected.size(); ++i)
    EXPECT_NE(built.problems[i].find(c.expected[i]), std::string::npos)
        << "problem: " << built.problems[i] << "\nexpected to contain: " << c.expected[i];
}

// Ends after `field ` so that a case goes on with the quoted field name: door + `"speed": expected
// a number` gives the start of the message as the builder writes it.
const std::string door = R"(scenes/s.json: object "Door", component "Sample", field )";

INSTANTIATE_TEST_SUITE_P(
    SceneFiles, LoadErrors,
    testing::Values(
        Case{
            "unknown component type",
            sceneWith(R"({"type": "Sampel"})"),
            {R"(scenes/s.json: object "Door", key "components[0]": unknown component type "Sampel"; did you mean "Sample"?)"}},
        Case{"unknown field",
             sampleWith(R"("sped": 1)"),
             {door + R"("sped": Sample has no field "sped"; did you mean "speed"?)"}},
        Case{"text for a number",
             sampleWith(R"("speed": "fast")"),
             {door + R"("speed": expected a number, got the text "fast")"}},
        Case{"fraction for an int",
             sampleWith(R"("count": 2.5)"),
             {door + R"("count": expected a whole number, got a number (2.5))"}},
        Case{"int out of range",
             sampleWith(R"("count": 3000000000)"),
             {door +
              R"("count": the number 3000000000 is out of range for int (-2147483648 to 2147483647))"}},
        // Written as a float, as JSON may: converting it unchecked would be undefined.
        Case{"huge whole number for an int",
             sampleWith(R"("count": 1e300)"),
             {door +
              R"("count": the number 1e+300 is out of range for int (-2147483648 to 2147483647))"}},
        Case{"number beyond a float",
             sampleWith(R"("speed": -1e39)"),
             {door + R"("speed": the number -1e+39 is out of range for float (at most )" +
              "3.4028234663852886e+38 either way)"}},
        Case{"number for a bool",
             sampleWith(R"("flag": 1)"),
             {door + R"("flag": expected true or false, got a number (1))"}},
        Case{"unknown enum value",
             sampleWith(R"("mood": "Scarde")"),
             {door + R"("mood": Mood has no value "Scarde"; did you mean "Scared"?)"}},
        Case{"undeclared enum number",
             sampleWith(R"("mood": 7)"),
             {door + R"("mood": cannot convert int to Mood)"}},
        Case{"null for a text that must be there",
             sampleWith(R"("title": null)"),
             {door + R"("title": null is not allowed here: expected a text)"}},
        Case{
            "short vector",
            sampleWith(R"("v3": [1, 2])"),
            {door +
             R"("v3": expected a Vector3 ([x, y, z] or an object of those fields), got an array of 2)"}},
        Case{"unknown vector field",
             sampleWith(R"("v2": {"x": 1, "z": 2})"),
             {door + R"("v2.z": Vector2 has no field "z")"}},
        Case{"bad colour text",
             sampleWith(R"("color": "#12345")"),
             {door + R"("color": expected a Color)"}},
        Case{"bad element of an array",
             sampleWith(R"("numbers": [1, "two", 3], "points": [[0, 0, 0], [1, 1]])"),
             {door + R"("numbers[1]": expected a whole number, got the text "two")",
              door + R"("points[1]": expected a Vector3)"}},
        Case{"unknown field of a record in an array",
             sampleWith(R"("lines": [{"text": "a"}, {"txt": "b"}])"),
             {door + R"("lines[1].txt": Line has no field "txt"; did you mean "text"?)"}},
        Case{"record written as a text",
             sampleWith(R"("step": "one")"),
             {door + R"("step": cannot convert string to Step (got the text "one"))"}},
        Case{"unknown resource name",
             sampleWith(R"("tune": "chmie")"),
             {door + R"("tune": no tune named "chmie" (got the text "chmie"))"}},
        Case{"read-only property",
             sampleWith(R"("twice": 4)"),
             {door + R"("twice": int twice of Sample is read-only)"}},
        Case{
            "array for the untyped value",
            sampleWith(R"("anything": [1])"),
            {door +
             R"("anything": expected a text, a number, true, false, a reference or null, got an array of 1)"}},
        Case{"reference to no object",
             sampleWith(R"("other": "Playr")"),
             {door + R"("other": no object "Playr" in this file; did you mean "Player"?)"}},
        Case{"reference to an object without the component",
             sampleWith(R"("target": "Door")"),
             {door + R"("target": object "Door" has no Target (it has Transform, Sample))"}},
        Case{"unknown id",
             sampleWith(R"("target": {"id": "alrm"})"),
             {door +
              R"("target": no component has the id "alrm" in this file; did you mean "alarm"?)"}},
        Case{"id of a component of another type",
             sampleWith(R"("anchor": {"id": "alarm"})"),
             {door +
              R"("anchor": the id "alarm" names a Target, and this field takes a Transform)"}},
        Case{"component on a scene-object field",
             sampleWith(R"("other": {"object": "Player", "component": "Target"})"),
             {door + R"("other": this field takes a scene object; drop the "component")"}},
        Case{"unknown key of a reference",
             sampleWith(R"("other": {"objet": "Player"})"),
             {door + R"("other": a reference has no key "objet"; did you mean "object"?)"}},
        Case{"unknown component type in a reference",
             sampleWith(R"("anyComponent": {"object": "Player", "component": "Targt"})"),
             {door + R"("anyComponent": unknown component type "Targt"; did you mean "Target"?)"}},
        Case{"ambiguous path",
             sampleWith(R"("other": "Twin")")
                     .substr(0, sampleWith(R"("other": "Twin")").size() - 2) +
                 R"(, {"name": "Twin"}, {"name": "Twin"}]})",
             {door + R"("other": the path "Twin" names 2 objects; give them different names)"}},
        Case{"call to an unknown operation",
             sampleWith(
                 R"("call": {"target": "Player", "component": "Target", "operation": "pnig"})"),
             {door + R"("call.operation": no operation "pnig" on Target; did you mean "ping"?)"}},
        Case{
            "call with an argument of the wrong kind",
            sampleWith(
                R"("calls": [{"target": "Player", "operation": "pingWith", "argument": "x"}])"),
            {door +
             R"("calls[0].argument": operation "pingWith" takes an argument of type int, not the text "x")"}},
        Case{
            "call to a component the target lacks",
            sampleWith(R"("call": {"target": "Door", "component": "Target", "operation": "ping"})"),
            {door + R"("call.component": object "Door" has no Target (it has Transform, Sample))"}},
        Case{"call without a target",
             sampleWith(R"("call": {"operation": "ping"})"),
             {door + R"("call": a call needs a "target")"}},
        Case{"call whose target resolves to nothing is reported once",
             sampleWith(R"("call": {"target": "Nobody", "operation": "ping"})"),
             {door + R"("call.target": no object "Nobody" in this file)"}},
        Case{"unknown key of an object",
             sceneWith("", R"({"name": "Lamp", "postion": [0, 1, 0]})"),
             {R"(scenes/s.json: object "Lamp": unknown key "postion"; did you mean "position"?)"}},
        Case{
            "unknown layer",
            sceneWith("", R"({"name": "Lamp", "layer": "UJ"})"),
            {R"(scenes/s.json: object "Lamp", key "layer": unknown layer "UJ"; did you mean "UI"?)"}},
        Case{"layer number out of range",
             sceneWith("", R"({"name": "Lamp", "layer": 40})"),
             {R"(object "Lamp", key "layer": a layer number is 0 to 31, got 40)"}},
        Case{"bad position of a child",
             sceneWith(
                 "",
                 R"({"name": "Lamp", "children": [{"name": "Bulb", "position": [0, "up", 0]}]})"),
             {R"(object "Lamp/Bulb", key "position.y": expected a number, got the text "up")"}},
        Case{"zero quaternion",
             sceneWith("", R"({"name": "Lamp", "rotation": [0, 0, 0, 0]})"),
             {R"(object "Lamp", key "rotation": a quaternion of length zero is no rotation)"}},
        Case{
            "fields outside \"fields\"",
            sceneWith(R"({"type": "Sample", "speed": 1})"),
            {R"(object "Door", component "Sample": unknown key "speed": the component's fields go under "fields")"}},
        Case{
            "a Transform component",
            sceneWith(R"({"type": "Transform"})"),
            {R"(object "Door", key "components[0]": every object has exactly one Transform already)"}},
        Case{"an abstract component type",
             sceneWith(R"({"type": "Component"})"),
             {R"(object "Door", key "components[0]": Component cannot be created)"}},
        Case{
            "an id given twice",
            sceneWith(R"({"type": "Target", "id": "alarm"})"),
            {R"(object "Door", component "Target", key "id": the id "alarm" is given already, to component "Target" of object "Player")"}},
        Case{
            "an object without a name",
            sceneWith("", R"({"components": [{"type": "Tagret"}]})"),
            {R"(object "#2": an object needs a "name")",
             R"(object "#2", key "components[0]": unknown component type "Tagret"; did you mean "Target"?)"}},
        Case{
            "a slash in a name",
            sceneWith("", R"({"name": "Lamp/Post"})"),
            {R"(object "Lamp/Post", key "name": a name cannot hold "/": it separates the names of a path)"}},
        Case{
            "a key given twice",
            R"({"objects": [{"name": "A", "tag": "x", "tag": "y"}]})",
            {R"(scenes/s.json: the key "tag" appears twice in the object at /objects/0; keep one)"}},
        Case{"not JSON",
             "{\"objects\": [\n  {\"name\": \"A\",}\n]}",
             {"scenes/s.json: not valid JSON: parse error at line 2, column 16"}},
        // A number too big for any field: the JSON library knows no place for it; the file does.
        // Names with line feeds, even where a message repeats them unquoted (a file's path).
        Case{"a line feed in the place of a repeated key",
             R"({"objects": [{"na\nme": {"x": 1, "x": 2}}]})",
             {R"(scenes/s.json: the key "x" appears twice in the object at /objects/0/na\nme; keep one)",
              "", ""}},
        Case{"a line feed in a template's name",
             R"({"objects": [{"template": "no\nwhere"}]})",
             {R"(scenes/s.json: object "no\nwhere", key "template": unknown template "no\nwhere" )"
              R"((there is no templates/no\nwhere.json in )"}},
        Case{"a number too big to read",
             "{\"objects\": [\n  {\"name\": \"A\", \"position\": [0, 1e400, 0]}\n]}",
             {"scenes/s.json: not valid JSON: parse error at line 2, column 33: the number 1e400 "
              "is too big (a number of a file lies within about 1.8e308 either way)"}},
        Case{"top-level typo",
             R"({"objcts": []})",
             {R"(scenes/s.json: unknown key "objcts"; did you mean "objects"?)",
              R"(scenes/s.json: a scene file lists its root objects under "objects")"}}),
    [](const testing::TestParamInfo<Case>& info) {
      // GoogleTest takes only letters, digits and underscores in the name of a case, so everything
      // else turns into an underscore: "text for a number" becomes text_for_a_number.
      std::string name;
      // The cast matters because isalnum() is undefined for negative values, and a plain char
      // outside ASCII may be negative.
      for (const char* p = info.param.what; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return name;
    });

// Five mistakes in three objects, and none may hide another: the unknown component type on B must
// not keep C from being read.
TEST(SceneFiles, ReportsEveryProblemOfAFileInFileOrder) {
  TempFolder folder;
  // "speed" stands before "count" here, while Sample registers them the other way round, so the
  // checks below tell the order of the file from the order of registration.
  folder.write("scenes/s.json", R"({"objects": [
    {"name": "A", "components": [{"type": "Sample", "fields": {"speed": "x", "count": "y"}}]},
    {"name": "B", "layer": "Nowhere", "components": [{"type": "Nothing"}]},
    {"name": "C", "components": [{"type": "Sample", "fields": {"other": "D"}}]}
  ]})");
  Builds builds;
  auto built = builds.build(folder.resources(), "s");
  ASSERT_EQ(built.problems.size(), 5u) << lines(built.problems);
  EXPECT_NE(built.problems[0].find(R"(object "A", component "Sample", field "speed")"),
            std::string::npos);
  EXPECT_NE(built.problems[1].find(R"(object "A", component "Sample", field "count")"),
            std::string::npos);
  // B has two problems of different kinds, one for a key of the object and one for an entry of its
  // components; a bad layer does not end the work on the object.
  EXPECT_NE(built.problems[2].find(R"(object "B", key "layer")"), std::string::npos);
  EXPECT_NE(built.problems[3].find(R"(object "B", key "components[0]")"), std::string::npos);
  // References are resolved after every object exists, so theirs come last.
  EXPECT_NE(
      built.problems[4].find(R"(object "C", component "Sample", field "other": no object "D")"),
      std::string::npos);
}

// Nesting has a fixed limit because a file can nest as deep as it likes, while code that goes down
// level by level runs on a stack that ends.
TEST(SceneFiles, ObjectsNestedPastTheLimitAreAProblemNotACrash) {
  std::string nested = R"({"name": "Leaf"})";
  // Builds from the inside out: each turn wraps the text so far as the only child of a new object.
  // After 300 turns the leaf is at level 301, well past the 256 allowed.
  for (int i = 0; i < 300; ++i) nested = R"({"name": "N", "children": [)" + nested + "]}";
  TempFolder folder;
  folder.write("scenes/s.json", R"({"objects": [)" + nested + "]}");
  Builds builds;
  auto built = builds.build(folder.resources(), "s");
  // One problem for the whole branch: the levels below the limit are not reported one after
  // another.
  ASSERT_EQ(built.problems.size(), 1u) << lines(built.problems);
  EXPECT_NE(built.problems[0].find(R"(key "children": objects nest deeper than 256 levels)"),
            std::string::npos);
}

// Asks for files by names that are misspelt or not allowed as names at all. The two files written
// first are the ones the suggestions must find, one for each kind.
TEST(SceneFiles, MissingFilesAndBadNames) {
  TempFolder folder;
  folder.write("scenes/kamar.json", R"({"objects": []})");
  folder.write("templates/JoystickCanvas.json", R"({"name": "JoystickCanvas"})");
  Builds builds;
  struct {
    std::string name;
    // Decides the folder that is searched and the word in the message: "kamr" is looked for under
    // scenes/ and "JoystickCanvs" among the templates.
    engine::data::FileKind kind;
    // A single fragment, which is why "kamr" has two rows: the folder's path stands between the
    // two parts of its message, and each row checks one side of it.
    std::string expected;
  } cases[] = {
      {"kamr", engine::data::FileKind::Scene,
       R"(scenes/kamr.json: no scene "kamr" (the file does not exist in )"},
      {"kamr", engine::data::FileKind::Scene, R"(; did you mean "kamar"?)"},
      {"JoystickCanvs", engine::data::FileKind::Template, R"(; did you mean "JoystickCanvas"?)"},
      {"../kamar", engine::data::FileKind::Scene, R"(not a valid scene name: "../kamar")"},
      {"", engine::data::FileKind::Template, R"(not a valid template name: "")"},
  };
  for (auto& c : cases) {
    auto built = builds.build(folder.resources(), c.name, c.kind);
    // Exactly one problem also means that a refused name such as "../kamar" is not reported a
    // second time as a missing file. The ASSERT guards the [0] below.
    ASSERT_EQ(built.problems.size(), 1u) << c.name << "\n" << lines(built.problems);
    EXPECT_NE(built.problems[0].find(c.expected), std::string::npos) << built.problems[0];
  }
  // The counterpart to the failures: in the same folder the right name builds, and a scene with an
  // empty list of objects is no problem.
  EXPECT_TRUE(builds.build(folder.resources(), "kamar").problems.empty());
}

TEST(SceneFiles, TemplateFilesHoldOneObject) {
  TempFolder folder;
  // This is the layout of a scene file. As a template the object itself would be the top level, as
  // in the JoystickCanvas file of the test before.
  folder.write("templates/t.json", R"({"objects": [{"name": "A"}]})");
  Builds builds;
  // The kind has to be given, since build() takes a scene by default and would look under scenes/.
  auto built = builds.build(folder.resources(), "t", engine::data::FileKind::Template);
  ASSERT_EQ(built.problems.size(), 1u) << lines(built.problems);
  EXPECT_NE(built.problems[0].find("templates/t.json: a template holds one object"),
            std::string::npos);
  // Result starts with a null root, and a failed build must leave it so; a caller can then never
  // pick up half a template.
  EXPECT_EQ(built.root, nullptr);
}

}  // namespace
}  // namespace datatest
