// The game's input wrapper: its definition in the resource folder, polling before and after
// enabling, walking with the keyboard, the hold on "F", the callback registration rules, the
// forwarded asset members, and touch input through an on-screen control.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/core/scene_object.h"
#include "engine/input/on_screen_control.h"
#include "input/input_ctrl.h"
#include "input_world.h"

namespace {

using engine::input::InputAction;
using engine::input::Key;

const engine::Resources assets(LAMPLIGHT_SOURCE_DIR "/assets");

struct Row {
  const char* action;
  InputAction::Type type;
  const char* expected;
  bool initialStateCheck;
  const char* path;
  const char* interactions;
};

TEST(InputCtrl, TheAssetHoldsTheMapPlayerWithItsSevenActions) {
  InputCtrl ctrl(assets);
  EXPECT_EQ(ctrl.asset().name(), "InputCtrl");
  ASSERT_EQ(ctrl.asset().maps().size(), 1u);
  EXPECT_EQ(ctrl.Player().Get().name(), "Player");
  // The handle converts to the map by reference; equal addresses show it is the asset's own map
  // and not a copy.
  engine::input::ActionMap& converted = ctrl.Player();
  EXPECT_EQ(&converted, ctrl.asset().maps()[0]);
  EXPECT_TRUE(ctrl.controlSchemes().empty());
  const Row rows[] = {
      {"Move", InputAction::Type::Value, "Vector2", true, "<Gamepad>/leftStick", ""},
      {"Rotate", InputAction::Type::Value, "Vector2", true, "<Mouse>/delta", ""},
      {"F", InputAction::Type::Button, "Button", false, "<Keyboard>/f", "Hold"},
      {"Space", InputAction::Type::Button, "Button", false, "<Keyboard>/space", ""},
      {"Dash", InputAction::Type::Button, "Button", false, "<Keyboard>/leftShift", ""},
      {"Pause", InputAction::Type::Button, "Button", false, "<Keyboard>/escape", ""},
      {"R", InputAction::Type::Button, "Button", false, "<Keyboard>/r", ""},
  };
  // Listed in the order of `rows` and of the wrapper's own iteration: the loop below uses one
  // index for `rows`, `accessors`, `enumerated` and `bindingCounts`, so a new action has to go in
  // the same place in each.
  InputCtrl::PlayerActions p = ctrl.Player();
  InputAction* accessors[] = {&p.Move(), &p.Rotate(), &p.F(), &p.Space(), &p.Dash(), &p.Pause(), &p.R()};
  std::vector<InputAction*> enumerated(ctrl.begin(), ctrl.end());
  ASSERT_EQ(enumerated.size(), 7u);
  // "Move" has the stick and two keyboard composites (a head and four parts each); every
  // action has a gamepad binding beside its keyboard or mouse one ("Dash" two).
  ASSERT_EQ(ctrl.bindings().size(), 24u);
  // Parts of composites are left out, so each composite shows once, by its head. The 16 paths that
  // remain and the 2 x 4 skipped parts make up the 24 bindings.
  std::vector<std::string> firstPaths;
  for (std::size_t i = 0; i < ctrl.bindings().size(); ++i)
    if (!ctrl.bindings()[i].isPartOfComposite) firstPaths.push_back(ctrl.bindings()[i].path);
  EXPECT_EQ(firstPaths, (std::vector<std::string>{"<Gamepad>/leftStick", "2DVector", "2DVector", "<Mouse>/delta",
                                                  "<Gamepad>/rightStick", "<Keyboard>/f", "<Gamepad>/y",
                                                  "<Keyboard>/space", "<Gamepad>/a", "<Keyboard>/leftShift",
                                                  "<Gamepad>/leftShoulder", "<Gamepad>/leftStickPress",
                                                  "<Keyboard>/escape", "<Gamepad>/start", "<Keyboard>/r",
                                                  "<Gamepad>/x"}));
  // Counted per action, a composite is one binding: "Move" has 3 (the stick and two heads), and
  // the sum 3 + 2 + 2 + 2 + 3 + 2 + 2 is 16, the length of the list above.
  const std::size_t bindingCounts[] = {3, 2, 2, 2, 3, 2, 2};
  for (int i = 0; i < 7; ++i) {
    const Row& r = rows[i];
    InputAction& a = *enumerated[i];
    SCOPED_TRACE(r.action);
    EXPECT_EQ(a.name(), r.action);
    EXPECT_EQ(accessors[i], &a);
    EXPECT_EQ(a.type(), r.type);
    EXPECT_EQ(a.expectedControlType(), r.expected);
    EXPECT_EQ(a.initialStateCheck(), r.initialStateCheck);
    ASSERT_EQ(a.bindings().size(), bindingCounts[i]);
    EXPECT_EQ(a.bindings()[0].path, r.path);
    EXPECT_EQ(a.bindings()[0].interactions, r.interactions);
    EXPECT_TRUE(ctrl.Contains(&a));
  }
}

TEST(InputCtrl, ForwardsFindingAndMasksToTheAsset) {
  InputCtrl ctrl(assets);
  // An action is found by "map/action" or by its bare name in any letter case. An unknown name
  // gives null unless the second argument asks for an exception.
  EXPECT_EQ(ctrl.FindAction("Player/F"), &ctrl.Player().F());
  EXPECT_EQ(ctrl.FindAction("dash"), &ctrl.Player().Dash());
  EXPECT_EQ(ctrl.FindAction("Jump"), nullptr);
  EXPECT_THROW(ctrl.FindAction("Jump", true), std::out_of_range);
  EXPECT_FALSE(ctrl.Contains(nullptr));

  engine::input::InputBinding mask;
  mask.path = "<Keyboard>/r";
  InputAction* owner = nullptr;
  // The index counts through the flat list, parts included. Before "R" come 11 entries of "Move"
  // (1 + 5 + 5), 2 each of "Rotate", "F" and "Space", 3 of "Dash" and 2 of "Pause": 11 + 6 + 3 + 2
  // = 22. Adding a binding to an earlier action shifts it.
  EXPECT_EQ(ctrl.FindBinding(mask, owner), 22);
  EXPECT_EQ(owner, &ctrl.Player().R());

  ctrl.bindingMask(mask);
  ASSERT_TRUE(ctrl.bindingMask());
  EXPECT_EQ(ctrl.asset().bindingMask()->path, "<Keyboard>/r");
  ctrl.devices(std::vector<engine::input::DeviceKind>{engine::input::DeviceKind::Keyboard});
  EXPECT_EQ(ctrl.asset().devices()->size(), 1u);
  ctrl.bindingMask(std::nullopt);
  EXPECT_FALSE(ctrl.asset().bindingMask());
}

// Records every handler call as "OnX:Phase".
struct Listener : InputCtrl::IPlayerActions {
  std::vector<std::string> calls;
  // Grows in step with `calls`: entry i names the control behind call i.
  std::vector<std::string> controls;
  glm::vec2 lastMove{0, 0};
  void note(const char* handler, const engine::input::CallbackContext& c) {
    calls.push_back(std::string(handler) + ":" + engine::input::actionPhaseName(c.phase()));
    controls.emplace_back(c.control());
  }
  void OnMove(const engine::input::CallbackContext& c) override {
    note("OnMove", c);
    lastMove = c.ReadValue<glm::vec2>();
  }
  void OnRotate(const engine::input::CallbackContext& c) override { note("OnRotate", c); }
  void OnF(const engine::input::CallbackContext& c) override { note("OnF", c); }
  void OnSpace(const engine::input::CallbackContext& c) override { note("OnSpace", c); }
  void OnDash(const engine::input::CallbackContext& c) override { note("OnDash", c); }
  void OnPause(const engine::input::CallbackContext& c) override { note("OnPause", c); }
  void OnR(const engine::input::CallbackContext& c) override { note("OnR", c); }
};

// Listeners are declared before the wrapper: a registered instance must outlive its
// registration (disabling on destruction still notifies it).
struct InputCtrlWorld : ::testing::Test {
  // Declared first, so the engine is at work before the wrapper is built and is still there when
  // the wrapper goes, since members are destroyed in reverse order.
  inputtest::InputWorld world;
  Listener a, b, c;
  InputCtrl ctrl{assets};
  InputCtrl::PlayerActions player = ctrl.Player();
};

TEST_F(InputCtrlWorld, BeforeEnablingEveryReadIsZeroOrUnpressed) {
  // The devices do carry input and a frame has processed it, so the zeros below come from the
  // actions being disabled.
  world.devices.stick({1, 0});
  world.devices.mouseMove({5, 5});
  for (Key k : {Key::F, Key::Space, Key::LeftShift, Key::Escape, Key::R}) world.devices.keyDown(k);
  world.frame();
  EXPECT_FALSE(player.enabled());
  EXPECT_EQ(player.Move().ReadValue<glm::vec2>(), glm::vec2(0, 0));
  EXPECT_EQ(player.Rotate().ReadValue<glm::vec2>(), glm::vec2(0, 0));
  for (InputAction* a : {&player.F(), &player.Space(), &player.Dash(), &player.Pause(), &player.R()}) {
    EXPECT_FALSE(a->IsPressed()) << a->name();
    EXPECT_FALSE(a->WasPerformedThisFrame()) << a->name();
  }
}

TEST_F(InputCtrlWorld, EnablingPicksUpTheDeflectedStickAtOnce) {
  world.devices.stick({0, 1});
  world.frame();
  // No frame runs between enabling and reading. The stick was deflected earlier and does not
  // change again, so the value can come only from the check of the initial state, which "Move" has
  // switched on.
  ctrl.Enable();
  EXPECT_TRUE(player.enabled());
  EXPECT_EQ(player.Move().ReadValue<glm::vec2>(), glm::vec2(0, 1));
  player.Disable();
  EXPECT_FALSE(ctrl.asset().enabled());
  EXPECT_EQ(player.Move().ReadValue<glm::vec2>(), glm::vec2(0, 0));
}

TEST_F(InputCtrlWorld, WASDAndTheArrowsWalkBesideTheStick) {
  ctrl.Enable();
  const float d = std::sqrt(0.5f);
  struct Case {
    std::vector<Key> keys;
    glm::vec2 stick;
    glm::vec2 move;
  };
  // Two keys at right angles give a vector of length 1, not 1.41: W with A reads (-0.707, 0.707).
  // W with Down reads (0, 1) and not the zero their sum would give. The last row has no keys and
  // shows that the stick's value passes through unscaled.
  const Case cases[] = {
      {{Key::W}, {0, 0}, {0, 1}},          {{Key::A}, {0, 0}, {-1, 0}},
      {{Key::S}, {0, 0}, {0, -1}},         {{Key::D}, {0, 0}, {1, 0}},
      {{Key::Up}, {0, 0}, {0, 1}},         {{Key::Left}, {0, 0}, {-1, 0}},
      {{Key::Down}, {0, 0}, {0, -1}},      {{Key::Right}, {0, 0}, {1, 0}},
      {{Key::W, Key::A}, {0, 0}, {-d, d}}, {{Key::W, Key::Down}, {0, 0}, {0, 1}},
      {{}, {0.2f, -0.5f}, {0.2f, -0.5f}},
  };
  for (const Case& c : cases) {
    for (Key k : c.keys) world.devices.keyDown(k);
    world.devices.stick(c.stick);
    world.frame();
    const glm::vec2 v = player.Move().ReadValue<glm::vec2>();
    EXPECT_NEAR(v.x, c.move.x, 1e-6) << "case " << (&c - cases);
    EXPECT_NEAR(v.y, c.move.y, 1e-6) << "case " << (&c - cases);
    // Everything is let go and one frame runs before the next case. Without it, a key left down
    // would mix into the next expected value.
    for (Key k : c.keys) world.devices.keyUp(k);
    world.devices.stick({0, 0});
    world.frame();
    EXPECT_EQ(player.Move().ReadValue<glm::vec2>(), glm::vec2(0, 0));
  }
}

TEST_F(InputCtrlWorld, AGamepadAloneReachesEveryAction) {
  using engine::input::PadButton;
  ctrl.Enable();
  world.devices.rightStick({0.5f, -0.25f});
  world.frame();
  EXPECT_EQ(player.Rotate().ReadValue<glm::vec2>(), glm::vec2(0.5f, -0.25f)) << "the right stick looks";
  world.devices.rightStick({0, 0});
  world.frame();
  EXPECT_EQ(player.Rotate().ReadValue<glm::vec2>(), glm::vec2(0, 0));

  struct Case {
    PadButton button;
    InputAction* action;
  };
  // "Dash" appears twice because two pad buttons are bound to it. Each is seen released before the
  // next goes down, so one press cannot stand in for another.
  for (const Case& c : {Case{PadButton::Y, &player.F()}, Case{PadButton::A, &player.Space()},
                        Case{PadButton::LeftShoulder, &player.Dash()},
                        Case{PadButton::LeftStick, &player.Dash()},
                        Case{PadButton::Start, &player.Pause()}, Case{PadButton::X, &player.R()}}) {
    world.devices.padDown(c.button);
    world.frame();
    EXPECT_TRUE(c.action->IsPressed()) << engine::input::padButtonName(c.button);
    world.devices.padUp(c.button);
    world.frame();
    EXPECT_FALSE(c.action->IsPressed()) << engine::input::padButtonName(c.button);
  }
}

TEST(InputCtrl, AMissingOrBrokenDefinitionIsANamedError) {
  // The process id keeps test processes that run at the same time out of each other's folder.
  const auto root = std::filesystem::temp_directory_path() / ("lamplight-inputdef-" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "input");
  const engine::Resources folder(root.string());
  // Takes the text to write as the definition, or null to write nothing. The file stays between
  // calls, so the null call has to come first to find it missing. The stream is a temporary,
  // closed at the end of its statement and so before the wrapper reads the file.
  auto messageOf = [&](const std::string* content) {
    if (content) std::ofstream(root / "input/InputCtrl.json") << *content;
    try {
      InputCtrl ctrl(folder);
      return std::string("built");
    } catch (const engine::input::ActionAssetError& e) {
      return std::string(e.what());
    }
  };
  EXPECT_EQ(messageOf(nullptr), "input/InputCtrl.json: the input action definition is missing (no such file in \"" +
                                    root.string() + "\")");
  const std::string broken = "{\"name\": \"InputCtrl\", \"maps\": [";
  // rfind with position 0 can match only at the start, so this compares a prefix.
  EXPECT_EQ(messageOf(&broken).rfind("input/InputCtrl.json: action definition is not valid JSON", 0), 0u);
  std::string noR = InputCtrl::readDefinition(assets);
  // The search needs this exact spacing. If it finds nothing, replace throws std::out_of_range and
  // the test fails, so a reformatted definition does not go unnoticed. 11 is the length of the
  // text replaced, quotes included.
  noR.replace(noR.find("\"name\": \"R\""), 11, "\"name\": \"Q\"");
  // The bindings have to follow the new name, so that the missing "R" is the one thing left to
  // report.
  for (std::size_t at; (at = noR.find("\"action\": \"R\"")) != std::string::npos;)
    noR.replace(at, 13, "\"action\": \"Q\"");
  EXPECT_EQ(messageOf(&noR).rfind("input/InputCtrl.json: no action \"R\" in map \"Player\"", 0), 0u) << messageOf(&noR);
  std::filesystem::remove_all(root);
}

TEST_F(InputCtrlWorld, TappingFNeverPerformsHoldingItPerformsOncePerHold) {
  ctrl.Enable();
  auto& f = player.F();
  int performed = 0;
  // A tap of five frames.
  world.devices.keyDown(Key::F);
  // 5 / 60 is about 0.08 s, too short for the hold on "F": the key counts as pressed, but nothing
  // is performed.
  for (int i = 0; i < 5; ++i) {
    world.frame();
    EXPECT_TRUE(f.IsPressed()) << "held down from the first frame";
    performed += f.WasPerformedThisFrame();
  }
  world.devices.keyUp(Key::F);
  world.frame();
  EXPECT_EQ(performed, 0);
  // Two holds of two seconds each.
  for (int hold = 0; hold < 2; ++hold) {
    world.devices.keyDown(Key::F);
    // 120 frames of 1/60 s are 2 s. Each frame's result is added, so an action that performed
    // again during the same hold would push the total beyond 2.
    for (int i = 0; i < 120; ++i) {
      world.frame();
      performed += f.WasPerformedThisFrame();
    }
    world.devices.keyUp(Key::F);
    world.frame();
  }
  EXPECT_EQ(performed, 2);
}

// Adds up the handlers on started, performed and canceled of the seven actions: one registered
// listener gives 7 x 3 = 21. The handle is passed by value, but the copy leads to the same
// actions.
std::size_t subscriptions(InputCtrl::PlayerActions p) {
  std::size_t n = 0;
  for (InputAction* a : {&p.Move(), &p.Rotate(), &p.F(), &p.Space(), &p.Dash(), &p.Pause(), &p.R()})
    n += a->started.size() + a->performed.size() + a->canceled.size();
  return n;
}

TEST_F(InputCtrlWorld, AddCallbacksSubscribesEachHandlerToItsActionOnce) {
  ctrl.Enable();
  Listener& l = a;
  player.AddCallbacks(&l);
  // The second registration of one instance and the null one are both ignored: the count stays 21
  // instead of 42.
  player.AddCallbacks(&l);
  player.AddCallbacks(nullptr);
  EXPECT_EQ(subscriptions(player), 21u);
  // Both inputs arrive in one frame. The calls come in the order of the actions, "Move" before
  // "Space", although the key was pressed first. The unchanged stick adds no call in the second
  // frame.
  world.devices.keyDown(Key::Space);
  world.devices.stick({0.5f, 0});
  world.frame();
  world.devices.keyUp(Key::Space);
  world.frame();
  EXPECT_EQ(l.calls, (std::vector<std::string>{"OnMove:Started", "OnMove:Performed", "OnSpace:Started",
                                               "OnSpace:Performed", "OnSpace:Canceled"}));
  EXPECT_EQ(l.controls[0], "<Gamepad>/leftStick");
  EXPECT_EQ(l.controls[2], "<Keyboard>/space");
  EXPECT_EQ(l.lastMove, glm::vec2(0.5f, 0));
}

TEST_F(InputCtrlWorld, RemoveCallbacksOfAStrangerChangesNothing) {
  ctrl.Enable();
  Listener& added = a;
  Listener& stranger = b;
  player.AddCallbacks(&added);
  player.RemoveCallbacks(&stranger);
  player.RemoveCallbacks(nullptr);
  EXPECT_EQ(subscriptions(player), 21u);
  world.devices.keyDown(Key::R);
  world.frame();
  EXPECT_EQ(added.calls, (std::vector<std::string>{"OnR:Started", "OnR:Performed"}));
  player.RemoveCallbacks(&added);
  EXPECT_EQ(subscriptions(player), 0u);
  // The key goes up with nobody registered, so no Canceled call follows and the two calls from
  // before remain.
  world.devices.keyUp(Key::R);
  world.frame();
  EXPECT_EQ(added.calls.size(), 2u);
}

TEST_F(InputCtrlWorld, SetCallbacksReplacesEveryRegisteredInstance) {
  ctrl.Enable();
  player.AddCallbacks(&a);
  player.AddCallbacks(&b);
  player.SetCallbacks(&c);
  // 21 and not 63: setting takes out `a` and `b` as well as adding `c`.
  EXPECT_EQ(subscriptions(player), 21u);
  world.devices.keyDown(Key::Escape);
  world.frame();
  EXPECT_TRUE(a.calls.empty());
  EXPECT_TRUE(b.calls.empty());
  EXPECT_EQ(c.calls.size(), 2u);
  player.SetCallbacks(nullptr);
  EXPECT_EQ(subscriptions(player), 0u);
  player.AddCallbacks(&c);
  EXPECT_EQ(subscriptions(player), 21u) << "c was forgotten, so it can be added again";
}

TEST_F(InputCtrlWorld, TheOnScreenJoystickMovesTheValueMoveReads) {
  ctrl.Enable();
  auto& object = world.scene().createObject("joystick");
  auto* joystick = object.addComponent<engine::input::OnScreenControl>();
  joystick->controlPath("<Gamepad>/leftStick");
  joystick->SendValueToControl(glm::vec2(-0.7f, 0.2f));
  world.frame();
  EXPECT_EQ(player.Move().ReadValue<glm::vec2>(), glm::vec2(-0.7f, 0.2f));
  joystick->SendValueToControl(glm::vec2(0, 0));
  world.frame();
  EXPECT_EQ(player.Move().ReadValue<glm::vec2>(), glm::vec2(0, 0));
}

TEST_F(InputCtrlWorld, DisposeDestroysTheAsset) {
  ctrl.Enable();
  Listener& l = a;
  player.AddCallbacks(&l);
  ctrl.Dispose();
  EXPECT_EQ(world.actions.enabledCount(), 0u);
  // After Dispose, access through the wrapper and through a handle taken earlier ends in an
  // exception, not in a dangling reference.
  EXPECT_THROW(ctrl.asset(), std::logic_error);
  EXPECT_THROW(player.F(), std::logic_error);
  EXPECT_THROW(player.Get(), std::logic_error);
  world.devices.keyDown(Key::Space);
  world.frame();
  EXPECT_TRUE(l.calls.empty());
}

}  // namespace
