#include <SDL.h>

#include "gl_fixture.h"
#include "engine/input/devices.h"
#include "engine/platform/event_pump.h"
#include "engine/platform/window_pointer_lock.h"

namespace rendertest {
namespace {

using engine::input::Key;

class Pump : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::log::setConsole(false);
    std::string why;
    window = Gl::window(why);
    if (!window) GTEST_SKIP() << "no window: " << why;
    pump = std::make_unique<engine::platform::EventPump>(*window, devices, game);
  }
  void key(SDL_Scancode code, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat;
    pump->handle(e);
  }
  void finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    pump->handle(e);
  }
  const engine::input::Touch* touch(int id) {
    for (const auto& t : devices.touches())
      if (t.id == id) return &t;
    return nullptr;
  }

  engine::Engine game;
  engine::input::Devices devices;
  engine::platform::Window* window = nullptr;
  std::unique_ptr<engine::platform::EventPump> pump;
};

TEST_F(Pump, KeysArriveAsTheDevicesKeysAndF3FlipsTheReadout) {
  struct Case {
    SDL_Scancode code;
    Key key;
  };
  for (Case c : {Case{SDL_SCANCODE_A, Key::A}, Case{SDL_SCANCODE_Z, Key::Z}, Case{SDL_SCANCODE_1, Key::Digit1},
                 Case{SDL_SCANCODE_0, Key::Digit0}, Case{SDL_SCANCODE_9, Key::Digit9},
                 Case{SDL_SCANCODE_LSHIFT, Key::LeftShift}, Case{SDL_SCANCODE_SPACE, Key::Space},
                 Case{SDL_SCANCODE_ESCAPE, Key::Escape}, Case{SDL_SCANCODE_RETURN, Key::Enter}}) {
    key(c.code, true);
    devices.update();
    EXPECT_TRUE(devices.keyboard().wentDown(c.key)) << SDL_GetScancodeName(c.code);
    key(c.code, true, /*repeat=*/true);  // a held key is one press
    devices.update();
    EXPECT_FALSE(devices.keyboard().wentDown(c.key));
    key(c.code, false);
    devices.update();
    EXPECT_TRUE(devices.keyboard().wentUp(c.key));
  }
  EXPECT_FALSE(pump->frameTimeShown());
  key(SDL_SCANCODE_F3, true);
  key(SDL_SCANCODE_F3, false);
  devices.update();
  EXPECT_TRUE(pump->frameTimeShown());
  EXPECT_FALSE(devices.anyKeyDown());  // a developer's key is nobody else's
}

TEST_F(Pump, MousePositionsAreBottomUpAndMovesAreDeltas) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = 100;
  e.motion.y = 20;
  e.motion.xrel = 5;
  e.motion.yrel = 3;
  pump->handle(e);
  devices.update();
  EXPECT_EQ(devices.mouse().position(), glm::vec2(100, height - 20));
  EXPECT_EQ(devices.mouse().delta(), glm::vec2(5, -3));
  e = {};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 640;
  e.button.y = 360;
  pump->handle(e);
  devices.update();
  EXPECT_TRUE(devices.primaryPointer().wentDown);
  EXPECT_EQ(devices.mouse().position(), glm::vec2(640, 360));
  // Mouse events made up from touches are not the mouse.
  e.type = SDL_MOUSEBUTTONUP;
  e.button.which = SDL_TOUCH_MOUSEID;
  pump->handle(e);
  devices.update();
  EXPECT_TRUE(devices.primaryPointer().held);
}

// Playing the on-screen controls with the mouse: the mouse's movement is no look of its own
// (the look pad turns the view from the finger the drag makes), and presses come as fingers.
TEST_F(Pump, WithMouseTouchesTheMouseMovesThePointerButLooksNowhere) {
  engine::platform::WindowOptions o;
  o.offscreen = true;
  o.width = width;
  o.height = height;
  o.vsync = false;
  o.mouseTouches = true;
  std::string why;
  auto touchWindow = engine::platform::Window::open(o, why);
  if (!touchWindow) GTEST_SKIP() << "no second window: " << why;
  engine::platform::EventPump touchPump(*touchWindow, devices, game);
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = 100;
  e.motion.y = 20;
  e.motion.xrel = 5;
  e.motion.yrel = 3;
  touchPump.handle(e);
  devices.update();
  EXPECT_EQ(devices.mouse().position(), glm::vec2(100, height - 20));
  EXPECT_EQ(devices.mouse().delta(), glm::vec2(0, 0));
  e = {};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  touchPump.handle(e);
  devices.update();
  EXPECT_FALSE(devices.primaryPointer().wentDown) << "the press arrives as a finger instead";
}

TEST_F(Pump, FingersGetSmallIdsThatStayWhileTheyAreDown) {
  finger(SDL_FINGERDOWN, 9001, 0.25f, 0.25f);
  finger(SDL_FINGERDOWN, 9002, 0.5f, 0.5f);
  devices.update();
  ASSERT_NE(touch(0), nullptr);
  ASSERT_NE(touch(1), nullptr);
  EXPECT_EQ(touch(0)->position, glm::vec2(0.25f * width, 0.75f * height));
  EXPECT_EQ(touch(0)->phase, engine::input::TouchPhase::Began);
  pump->poll();
  finger(SDL_FINGERMOTION, 9002, 0.6f, 0.5f);
  finger(SDL_FINGERUP, 9001, 0.25f, 0.25f);
  finger(SDL_FINGERMOTION, 4242, 0.1f, 0.1f);  // never landed: ignored
  // The lifted finger's id is not handed out before it has ended.
  finger(SDL_FINGERDOWN, 9003, 0.9f, 0.9f);
  devices.update();
  EXPECT_EQ(touch(1)->phase, engine::input::TouchPhase::Moved);
  EXPECT_EQ(touch(0)->phase, engine::input::TouchPhase::Ended);
  ASSERT_NE(touch(2), nullptr);
  EXPECT_EQ(devices.touches().size(), 3u);
  pump->poll();
  finger(SDL_FINGERDOWN, 9004, 0.1f, 0.9f);
  devices.update();
  ASSERT_NE(touch(0), nullptr);  // free again: the lowest id
  EXPECT_EQ(touch(0)->phase, engine::input::TouchPhase::Began);
  EXPECT_NEAR(touch(0)->position.x, 0.1f * width, 1e-3f);
  EXPECT_NEAR(touch(0)->position.y, 0.1f * height, 1e-3f);
}

TEST_F(Pump, ClosingTheWindowEndsThePumpAndThePointerLockIsTheEnginesFlag) {
  EXPECT_FALSE(engine::platform::PointerLock::of(game).locked);
  engine::platform::PointerLock::of(game).locked = true;
  EXPECT_TRUE(engine::platform::PointerLock::of(game).locked);  // one flag per engine
  EXPECT_TRUE(pump->poll());
  SDL_Event e{};
  e.type = SDL_QUIT;
  pump->handle(e);
  EXPECT_TRUE(pump->closeAsked());
  EXPECT_FALSE(pump->poll());
  // The screen follows the window.
  EXPECT_EQ(game.screen().width, width);
  EXPECT_EQ(devices.screenSize(), glm::vec2(width, height));
}

}  // namespace
}  // namespace rendertest

namespace rendertest {
namespace {

// A virtual game controller: SDL makes its events as for a real one.
TEST_F(Pump, TheGameControllersStickAndButtonsReachTheGamepad) {
  // SDL drops controller input while no window has the focus, and the test's window never has.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                              SDL_CONTROLLER_BUTTON_MAX, 0);
  if (index < 0) GTEST_SKIP() << "no virtual controller: " << SDL_GetError();
  SDL_Joystick* joystick = SDL_JoystickOpen(index);
  ASSERT_NE(joystick, nullptr) << SDL_GetError();
  pump->poll();  // the controller arrives
  auto set = [&](SDL_GameControllerAxis axis, Sint16 value) {
    SDL_JoystickSetVirtualAxis(joystick, axis, value);
    SDL_JoystickUpdate();
    pump->poll();
    devices.update();
  };
  set(SDL_CONTROLLER_AXIS_LEFTX, 32767);
  set(SDL_CONTROLLER_AXIS_LEFTY, -32767);  // pushed away from the player: up
  EXPECT_NEAR(devices.gamepad().deviceStick().x, 1, 1e-4f);
  EXPECT_NEAR(devices.gamepad().deviceStick().y, 1, 1e-4f);
  set(SDL_CONTROLLER_AXIS_LEFTX, 3000);  // inside the dead zone
  EXPECT_EQ(devices.gamepad().deviceStick().x, 0);
  set(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000);
  EXPECT_TRUE(devices.gamepad().button(engine::input::PadButton::RightTrigger).wentDown);
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
  SDL_JoystickUpdate();
  pump->poll();
  devices.update();
  EXPECT_TRUE(devices.gamepad().button(engine::input::PadButton::A).wentDown);
  // Pulled out while pushed: the player must not walk on.
  SDL_JoystickClose(joystick);
  SDL_JoystickDetachVirtual(index);
  pump->poll();
  devices.update();
  EXPECT_EQ(devices.gamepad().deviceStick(), glm::vec2(0, 0));
}

}  // namespace
}  // namespace rendertest
