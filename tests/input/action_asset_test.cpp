// Building an asset from its definition, finding maps, actions and bindings, and the binding mask
// and device restriction.
#include <gtest/gtest.h>

#include "input_world.h"
#include "test_asset.h"

namespace {

using engine::input::ActionAsset;
using engine::input::ActionAssetError;
using engine::input::DeviceKind;
using engine::input::InputAction;
using engine::input::InputBinding;
using engine::input::Interaction;
using engine::input::Key;

// The expected numbers come from the asset that makeTestAsset builds, so adding, removing or
// reordering an action or binding there shifts the indices used here and in the search test below.
TEST(ActionAsset, BuildsMapsActionsAndBindingsFromTheDefinition) {
  auto asset = inputtest::makeTestAsset();
  EXPECT_EQ(asset->name(), "Test");
  ASSERT_EQ(asset->maps().size(), 2u);
  EXPECT_EQ(asset->maps()[0]->name(), "Play");
  std::vector<std::string> names;
  // Iterating the asset yields its actions map by map in definition order, which is why
  // "Menu/Back" comes after everything in "Play".
  for (InputAction* a : *asset) names.push_back(a->actionMap()->name() + "/" + a->name());
  EXPECT_EQ(names, (std::vector<std::string>{"Play/Stick", "Play/Lazy", "Play/Hold", "Play/Jump", "Menu/Back"}));

  InputAction& stick = *asset->findAction("Stick", true);
  EXPECT_EQ(stick.type(), InputAction::Type::Value);
  EXPECT_EQ(stick.valueKind(), engine::input::ControlKind::Vector2);
  EXPECT_TRUE(stick.initialStateCheck());
  EXPECT_FALSE(asset->findAction("Lazy", true)->initialStateCheck());
  InputAction& jump = *asset->findAction("Jump", true);
  EXPECT_EQ(jump.type(), InputAction::Type::Button);
  EXPECT_EQ(jump.bindings().size(), 2u);
  // This index counts within the action: 0 is Jump's keyboard binding, 1 its gamepad one. The
  // asset's own list further down counts across all actions, and there Jump's first binding sits
  // at 3.
  EXPECT_EQ(jump.bindings()[1].groups, "Pad");

  ASSERT_EQ(asset->bindings().size(), 6u);
  EXPECT_EQ(asset->bindings()[2].path, "<Keyboard>/f");
  EXPECT_EQ(asset->bindings()[2].interactions, "Hold");
  EXPECT_TRUE(asset->controlSchemes().empty());
}

TEST(ActionAsset, FindsActionsByNameMapPathOrId) {
  auto asset = inputtest::makeTestAsset();
  InputAction* stick = asset->findAction("Stick");
  ASSERT_NE(stick, nullptr);
  // One lookup accepts a bare name, "map/name" or an id with or without braces, and letter case
  // makes no difference to the names.
  for (const char* key : {"stick", "Play/Stick", "play/STICK", "22222222-aaaa-4bbb-8ccc-000000000002",
                          "{22222222-aaaa-4bbb-8ccc-000000000002}"})
    EXPECT_EQ(asset->findAction(key), stick) << key;
  // A bare name is searched for in every map, so "Back" is found although it lives in the second
  // one. With a map in front the search is limited to that map: "Menu/Stick" gives null because
  // Stick belongs to "Play".
  EXPECT_EQ(asset->findAction("Back"), asset->findAction("Menu/Back"));
  EXPECT_EQ(asset->findAction("Menu/Stick"), nullptr);
  EXPECT_EQ(asset->findAction("Nope"), nullptr);
  EXPECT_EQ(asset->findMap("11111111-aaaa-4bbb-8ccc-000000000001"), asset->maps()[0]);
  EXPECT_TRUE(asset->contains(*stick));
  // An action constructed on its own has no asset, so it is not contained even though its type is
  // an ordinary one.
  InputAction stranger("Stranger", InputAction::Type::Button);
  EXPECT_FALSE(asset->contains(stranger));

  // Passing true turns a miss from null into std::out_of_range. A try block is used because the
  // whole message is compared, including the list of known actions in definition order; FAIL()
  // ends the test if nothing was thrown.
  try {
    asset->findAction("Nope", true);
    FAIL() << "no throw";
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "no action \"Nope\" in asset \"Test\" (known: Play/Stick, Play/Lazy, Play/Hold, "
                           "Play/Jump, Menu/Back)");
  }
  EXPECT_THROW(asset->findMap("Nope", true), std::out_of_range);
  // A lookup through a map stays inside it: maps()[1] is "Menu", so "Stick" throws here although
  // the asset as a whole has it.
  EXPECT_THROW(asset->maps()[1]->findAction("Stick", true), std::out_of_range);
}

TEST(ActionAsset, FindBindingReturnsTheFirstMatchAndItsAction) {
  auto asset = inputtest::makeTestAsset();
  InputAction* action = nullptr;
  // The InputBinding serves as a search pattern: only the fields that are filled in take part, so
  // a pattern with just a path ignores groups. The path is compared without regard to case.
  InputBinding byPath;
  byPath.path = "<keyboard>/SPACE";
  EXPECT_EQ(asset->findBinding(byPath, action), 3);
  EXPECT_EQ(action, asset->findAction("Jump"));
  InputBinding byGroup;
  // Groups are a list separated by semicolons, and one group in common is enough: "Other" matches
  // nothing here, "Pad" matches the binding at 4.
  byGroup.groups = "Other;Pad";
  EXPECT_EQ(asset->findBinding(byGroup, action), 4);
  InputBinding byStick;
  byStick.path = "<Gamepad>/leftStick";
  EXPECT_EQ(asset->findBinding(byStick, action), 0) << "the first of two";
  InputBinding none;
  none.groups = "Touch";
  EXPECT_EQ(asset->findBinding(none, action), -1);
  // A failed search also resets the output pointer, so a caller that reuses the variable does not
  // keep the action of an earlier match.
  EXPECT_EQ(action, nullptr);
}

// One malformed definition. The name becomes part of the generated test's name, so it has to be
// unique in the table and made of characters GoogleTest accepts there, without spaces or
// punctuation.
struct BadDefinition {
  const char* name;
  std::string text;
  std::string message;  // a part of the error
};

// Wraps the pieces in asset "A" with the single map "M", the names that the expected messages
// quote. The arguments are pasted in as raw JSON, so either may be empty or hold several elements
// joined by commas: button + "," + button gives two actions named "F".
std::string oneAction(const std::string& action, const std::string& binding) {
  return R"({"name":"A","maps":[{"name":"M","actions":[)" + action + R"(],"bindings":[)" + binding + "]}]}";
}

class ActionAssetErrors : public ::testing::TestWithParam<BadDefinition> {};

// Only ActionAssetError counts as a proper rejection; another exception type escapes the handler
// and fails the test. The message is matched as a substring, so a case can check the location, the
// reason or both without spelling out the whole text.
TEST_P(ActionAssetErrors, AreRejectedWithWhereAndWhy) {
  try {
    ActionAsset::fromJson(GetParam().text);
    FAIL() << "accepted";
  } catch (const ActionAssetError& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
  }
}

// The two actions read different kinds of value, a button and a two-axis vector. The mismatch
// cases pair one of them with a control of the other kind.
const std::string button = R"({"name":"F","type":"Button"})";
const std::string stickAction = R"({"name":"Move","type":"Value","expectedControlType":"Vector2"})";

// A WASD composite for "Move" whose first part is `first` (a whole binding).
std::string wasd(const std::string& first) {
  // The head is bindings[0], `first` is bindings[1], and down, left and right follow. Since "up"
  // is left out, `first` decides what is tested: part("up") completes the composite, part("upp")
  // is an unknown part, and part("down") makes the fixed "down" after it a duplicate.
  return R"({"name":"WASD","path":"2DVector","action":"Move","isComposite":true},)" + first +
         R"(,{"name":"down","path":"<Keyboard>/s","action":"Move","isPartOfComposite":true},
            {"name":"left","path":"<Keyboard>/a","action":"Move","isPartOfComposite":true},
            {"name":"right","path":"<Keyboard>/d","action":"Move","isPartOfComposite":true})";
}
// With its defaults and the name "up" this is a valid part, so a case changes just the argument
// whose rule it is about.
std::string part(const std::string& name, const std::string& path = "<Keyboard>/w", const std::string& action = "Move") {
  return R"({"name":")" + name + R"(","path":")" + path + R"(","action":")" + action + R"(","isPartOfComposite":true})";
}

// Where a definition contains )" itself, as in "Hold(duration=x)", the raw string needs the
// delimiter j, or it would end at that point. DuplicateMap uses "M" and "m" because map names
// clash regardless of case, in line with lookups that ignore case. The lambda at the end names
// each test after its case instead of a running number.
INSTANTIATE_TEST_SUITE_P(
    Cases, ActionAssetErrors,
    ::testing::Values(
        BadDefinition{"NotJson", "{\"name\": ", "not valid JSON"},
        BadDefinition{"NoName", R"({"maps":[]})", "action definition: missing \"name\""},
        BadDefinition{"UnknownTopKey", R"({"name":"A","map":[]})", "A: unknown key \"map\" (known: name, maps, controlSchemes)"},
        BadDefinition{"UnknownType", oneAction(R"({"name":"F","type":"Buton"})", ""),
                      "A: maps[0] \"M\": actions[0] \"F\": unknown type \"Buton\" (known: Value, Button)"},
        BadDefinition{"MisspeltKey", oneAction(R"({"name":"F","type":"Button","initalStateCheck":true})", ""),
                      "unknown key \"initalStateCheck\""},
        BadDefinition{"FlagNotBool", oneAction(R"({"name":"F","type":"Button","initialStateCheck":"yes"})", ""),
                      "\"initialStateCheck\" must be true or false"},
        BadDefinition{"UnknownControlType", oneAction(R"({"name":"F","type":"Value","expectedControlType":"Quat"})", ""),
                      "unknown expected control type \"Quat\""},
        BadDefinition{"DuplicateAction", oneAction(button + "," + button, ""), "already has an action named \"F\""},
        BadDefinition{"BindingForNoAction", oneAction(button, R"({"path":"<Keyboard>/f","action":"G"})"),
                      "bindings[0]: binding \"<Keyboard>/f\" is for action \"G\", which map \"M\" does not have (known: F)"},
        BadDefinition{"UnknownKey", oneAction(button, R"({"path":"<Keyboard>/shift","action":"F"})"),
                      "the Keyboard has no control \"shift\" (known: a, b"},
        BadDefinition{"UnknownDevice", oneAction(button, R"({"path":"<Joystick>/trigger","action":"F"})"),
                      "names no known device (known: Keyboard, Mouse, Gamepad)"},
        BadDefinition{"ButtonForVector", oneAction(stickAction, R"({"path":"<Keyboard>/w","action":"Move"})"),
                      "the control gives a button, the action reads a two-axis value"},
        BadDefinition{"VectorForButton", oneAction(button, R"({"path":"<Mouse>/delta","action":"F"})"),
                      "the control gives a two-axis value, the action reads a button"},
        BadDefinition{"UnknownInteraction",
                      oneAction(button, R"({"path":"<Keyboard>/f","action":"F","interactions":"Tap"})"),
                      "unknown interaction \"Tap\" (known: Hold)"},
        BadDefinition{"BadHoldParameter",
                      oneAction(button, R"j({"path":"<Keyboard>/f","action":"F","interactions":"Hold(duration=x)"})j"),
                      "interaction parameter duration has no valid value \"x\""},
        BadDefinition{"UnknownComposite",
                      oneAction(stickAction, R"({"path":"<Gamepad>/leftStick","action":"Move","isComposite":true})"),
                      "bindings[0]: unknown composite \"<Gamepad>/leftStick\" (known: 2DVector)"},
        BadDefinition{"PartWithoutComposite",
                      oneAction(stickAction, R"({"name":"up","path":"<Keyboard>/w","action":"Move","isPartOfComposite":true})"),
                      "bindings[0] \"up\": a part of a composite follows its composite binding"},
        BadDefinition{"UnknownPart",
                      oneAction(stickAction, wasd(part("upp"))),
                      "bindings[1] \"upp\": action \"Move\", binding \"<Keyboard>/w\": a 2DVector composite has no part "
                      "\"upp\" (known: up, down, left, right)"},
        BadDefinition{"PartTwice", oneAction(stickAction, wasd(part("down"))),
                      "the part \"down\" is given twice"},
        BadDefinition{"MissingPart",
                      oneAction(stickAction, R"({"name":"WASD","path":"2DVector","action":"Move","isComposite":true},
                                               {"name":"up","path":"<Keyboard>/w","action":"Move","isPartOfComposite":true})"),
                      "bindings[0] \"WASD\": the composite has no part down, left, right"},
        BadDefinition{"PartForAnotherAction",
                      oneAction(stickAction + "," + R"({"name":"Look","type":"Value","expectedControlType":"Vector2"})",
                                wasd(part("up", "<Keyboard>/w", "Look"))),
                      "a part is for the action of its composite, \"Move\", not \"Look\""},
        BadDefinition{"TwoAxisPart", oneAction(stickAction, wasd(part("up", "<Mouse>/delta"))),
                      "the part \"up\" reads a button, and <Mouse>/delta is a two-axis control"},
        BadDefinition{"CompositeForButton",
                      oneAction(button, R"({"name":"X","path":"2DVector","action":"F","isComposite":true})"),
                      "the control gives a two-axis value, the action reads a button"},
        BadDefinition{"Processors",
                      oneAction(button, R"({"path":"<Keyboard>/f","action":"F","processors":"invert"})"),
                      "processors are not supported"},
        BadDefinition{"DuplicateMap", R"({"name":"A","maps":[{"name":"M"},{"name":"m"}]})",
                      "a second map named \"m\""}),
    [](const auto& info) { return info.param.name; });

TEST(Interaction, HoldTakesItsDefaultsOrItsParameters) {
  Interaction plain = Interaction::parse("");
  EXPECT_EQ(plain.kind, Interaction::Kind::None);
  Interaction hold = Interaction::parse("Hold");
  EXPECT_EQ(hold.kind, Interaction::Kind::Hold);
  EXPECT_FLOAT_EQ(hold.duration, 0.4f);
  EXPECT_FLOAT_EQ(hold.pressPoint, 0.5f);
  // Surrounding spaces, spaces after the comma and a lower-case name are all accepted.
  Interaction custom = Interaction::parse(" hold(duration=1.5, pressPoint=0.8) ");
  EXPECT_FLOAT_EQ(custom.duration, 1.5f);
  EXPECT_FLOAT_EQ(custom.pressPoint, 0.8f);
  // Rejected in turn: a second interaction, an unclosed parenthesis, an unknown parameter and a
  // negative duration. The parser itself throws std::invalid_argument, whereas the same kind of
  // mistake inside a definition reaches the caller of fromJson as an ActionAssetError, as the
  // table above expects.
  EXPECT_THROW(Interaction::parse("Hold,Hold"), std::invalid_argument);
  EXPECT_THROW(Interaction::parse("Hold(duration=1"), std::invalid_argument);
  EXPECT_THROW(Interaction::parse("Hold(speed=1)"), std::invalid_argument);
  EXPECT_THROW(Interaction::parse("Hold(duration=-1)"), std::invalid_argument);
}

TEST(ActionAsset, ActionInteractionsApplyToBindingsWithoutTheirOwn) {
  // The Hold sits on the action and the binding has none of its own, so the press can only be
  // delayed if the binding takes it over.
  auto asset = ActionAsset::fromJson(oneAction(R"j({"name":"F","type":"Button","interactions":"Hold(duration=0.1)"})j",
                                               R"({"path":"<Keyboard>/f","action":"F"})"));
  inputtest::InputWorld world;
  asset->enable();
  InputAction& f = *asset->findAction("F", true);
  world.devices.keyDown(Key::F);
  world.frame();
  EXPECT_FALSE(f.WasPerformedThisFrame());
  // The check concerns the current frame alone, so the hold has to complete on exactly the last of
  // these six frames. Changing the 0.1 s duration or the world's step means counting again.
  world.frame(6);
  EXPECT_TRUE(f.WasPerformedThisFrame());
}

// ---- binding mask and device restriction ----------------------------------------------------

struct MaskTest : ::testing::Test {
  inputtest::InputWorld world;
  std::unique_ptr<ActionAsset> asset = inputtest::makeTestAsset();
  // These references point into `asset`. Members are initialised in declaration order, so they
  // must stay below it.
  InputAction& stick = *asset->findAction("Stick", true);
  InputAction& jump = *asset->findAction("Jump", true);

  // Which of Jump's two bindings make it pressed, each on its own.
  std::pair<bool, bool> jumpBy() {
    world.devices.keyDown(Key::Space);
    world.frame();
    bool byKey = jump.IsPressed();
    // The key goes up and the pad button down before the same frame, so by the time byPad is read
    // only the pad can be holding Jump.
    world.devices.keyUp(Key::Space);
    world.devices.padDown(engine::input::PadButton::A);
    world.frame();
    bool byPad = jump.IsPressed();
    world.devices.padUp(engine::input::PadButton::A);
    // A frame with everything released, so that the next call starts from an unpressed action.
    world.frame();
    return {byKey, byPad};
  }
};

TEST_F(MaskTest, BindingMaskKeepsOnlyTheBindingsItMatches) {
  asset->enable();
  EXPECT_EQ(jumpBy(), std::make_pair(true, true));
  InputBinding keys;
  keys.groups = "Keys";
  asset->bindingMask(keys);
  EXPECT_EQ(jumpBy(), std::make_pair(true, false));
  // The index is the one within Jump, so 1 is the gamepad binding, whose group "Pad" the mask
  // "Keys" leaves out.
  EXPECT_FALSE(jump.bindingActive(1));
  InputBinding path;
  path.path = "<Gamepad>/a";
  // A new mask replaces the old one. If the two added up, no Jump binding would satisfy both
  // "Keys" and the gamepad path, and the pad would fail as well.
  asset->bindingMask(path);
  EXPECT_EQ(jumpBy(), std::make_pair(false, true));
  world.devices.stick({1, 0});
  world.frame();
  EXPECT_EQ(stick.ReadValue<glm::vec2>(), glm::vec2(0, 0)) << "the stick's binding is masked too";
  // An empty optional lifts the mask. The stick has been held at (1, 0) since before, so the next
  // frame reads it without any new movement.
  asset->bindingMask(std::nullopt);
  world.frame();
  EXPECT_EQ(stick.ReadValue<glm::vec2>(), glm::vec2(1, 0));
  EXPECT_EQ(jumpBy(), std::make_pair(true, true));
}

TEST_F(MaskTest, DeviceRestrictionKeepsOnlyBindingsToThoseDevices) {
  asset->enable();
  asset->devices(std::vector<DeviceKind>{DeviceKind::Keyboard});
  EXPECT_EQ(jumpBy(), std::make_pair(true, false));
  world.devices.stick({1, 0});
  world.frame();
  EXPECT_EQ(stick.ReadValue<glm::vec2>(), glm::vec2(0, 0));
  // The new list replaces the keyboard one, and the stick that is still deflected is picked up in
  // the next frame.
  asset->devices(std::vector<DeviceKind>{DeviceKind::Gamepad});
  world.frame();
  EXPECT_EQ(stick.ReadValue<glm::vec2>(), glm::vec2(1, 0));
  EXPECT_EQ(jumpBy(), std::make_pair(false, true));
  // An empty list differs from an empty optional: the list permits no device at all, while
  // std::nullopt removes the restriction.
  asset->devices(std::vector<DeviceKind>{});
  EXPECT_EQ(jumpBy(), std::make_pair(false, false)) << "an empty list allows no device";
}

// Space stays down throughout, so it is the restriction alone that ends the press. Listeners must
// then get one `canceled`, or they would go on treating the action as held.
TEST_F(MaskTest, MaskingTheDrivingControlCancelsTheAction) {
  asset->enable();
  int canceled = 0;
  jump.canceled.add([&](const auto&) { ++canceled; });
  world.devices.keyDown(Key::Space);
  world.frame();
  ASSERT_TRUE(jump.IsPressed());
  asset->devices(std::vector<DeviceKind>{DeviceKind::Gamepad});
  world.frame();
  EXPECT_FALSE(jump.IsPressed());
  EXPECT_EQ(canceled, 1);
}

}  // namespace

namespace {

// ---- composite bindings -------------------------------------------------------------------------

struct CompositeTest : ::testing::Test {
  inputtest::InputWorld world;
  // The stick is binding 0 of Move and the composite binding 1. The tie case and the bindingActive
  // checks below depend on this order.
  std::unique_ptr<ActionAsset> asset = ActionAsset::fromJson(
      oneAction(stickAction, R"({"path":"<Gamepad>/leftStick","action":"Move"},)" +
                                 wasd(part("up"))));
  InputAction& move = *asset->findAction("Move", true);

  glm::vec2 with(std::initializer_list<Key> keys, glm::vec2 stick = {0, 0}) {
    for (Key k : keys) world.devices.keyDown(k);
    world.devices.stick(stick);
    // The value is read after one frame with the input applied. Everything is then released and a
    // second frame run, so no case leaks into the next.
    world.frame();
    const glm::vec2 v = move.ReadValue<glm::vec2>();
    for (Key k : keys) world.devices.keyUp(k);
    world.devices.stick({0, 0});
    world.frame();
    return v;
  }
};

TEST_F(CompositeTest, FourKeysReadAsOneTwoAxisValueBesideTheStick) {
  asset->enable();
  ASSERT_EQ(move.bindings().size(), 2u) << "the composite is one binding of the action";
  // One stick binding, the composite's head and its four parts make 6, while the action counts the
  // head and parts as one and so has 2.
  EXPECT_EQ(asset->bindings().size(), 6u) << "the asset lists the head and its parts";
  // Two keys at right angles give (1, 1), of length √2; scaled back to length 1, each axis is
  // √0.5, about 0.707.
  const float d = std::sqrt(0.5f);
  struct Case {
    // An initializer_list does not own its elements. The key arrays live as long as `cases` does,
    // so a Case must not be copied out of this function.
    std::initializer_list<Key> keys;
    glm::vec2 stick;
    glm::vec2 expected;
  };
  // Sources compete by length. W gives length 1 and beats a stick at 0.3; against a stick at (-1,
  // 0) both are 1, and the stick wins as binding 0. For W, S and D the vertical parts cancel,
  // leaving (1, 0).
  const Case cases[] = {
      {{Key::W}, {0, 0}, {0, 1}},
      {{Key::S}, {0, 0}, {0, -1}},
      {{Key::A}, {0, 0}, {-1, 0}},
      {{Key::D}, {0, 0}, {1, 0}},
      {{Key::W, Key::D}, {0, 0}, {d, d}},       // a diagonal is no faster
      {{Key::A, Key::D}, {0, 0}, {0, 0}},       // opposite keys cancel
      {{Key::W, Key::S, Key::D}, {0, 0}, {1, 0}},
      {{}, {0.3f, 0.4f}, {0.3f, 0.4f}},         // the stick alone
      {{Key::W}, {0.3f, 0}, {0, 1}},            // the stronger source drives
      {{Key::W}, {-1, 0}, {-1, 0}},             // a full stick ties and the first binding keeps it
  };
  for (const Case& c : cases) {
    const glm::vec2 v = with(c.keys, c.stick);
    EXPECT_NEAR(v.x, c.expected.x, 1e-6) << "case " << (&c - cases);
    EXPECT_NEAR(v.y, c.expected.y, 1e-6) << "case " << (&c - cases);
  }
  // Pressed directly and not through with(), which releases its keys again before returning and
  // would leave no control driving the action. The active control is then the whole composite with
  // its four parts, not the single key that is down.
  world.devices.keyDown(Key::W);
  world.frame();
  EXPECT_EQ(move.activeControl(),
            "2DVector(up=<Keyboard>/w, down=<Keyboard>/s, left=<Keyboard>/a, right=<Keyboard>/d)");
}

TEST_F(CompositeTest, MasksAndDeviceRestrictionsSeeTheParts) {
  asset->enable();
  asset->devices(std::vector<engine::input::DeviceKind>{engine::input::DeviceKind::Gamepad});
  EXPECT_FALSE(move.bindingActive(1));
  EXPECT_EQ(with({Key::W}), glm::vec2(0, 0));
  // The restriction is lifted first, so that what follows shows the effect of the mask alone.
  asset->devices(std::nullopt);
  InputBinding mask;
  mask.path = "<Keyboard>/a";
  asset->bindingMask(mask);
  EXPECT_TRUE(move.bindingActive(1)) << "a mask that matches a part selects its composite";
  EXPECT_FALSE(move.bindingActive(0));
  // The mask names only the "a" key, yet D still moves: a composite is selected as a whole, never
  // cut down to the part that matched.
  EXPECT_EQ(with({Key::D}), glm::vec2(1, 0));
  EXPECT_EQ(with({}, {1, 0}), glm::vec2(0, 0));
}

}  // namespace
