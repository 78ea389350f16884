// A script's `message` hands its text to the operation as the argument the operation takes,
// converted as a scene file's call argument is; a text that does not convert is an error naming
// the script's line, and the operation does not run.
#include <gtest/gtest.h>

#include <glm/vec3.hpp>

#include "code_scenes.h"
#include "engine/core/log.h"
#include "engine/input/action_system.h"
#include "engine/platform/headless_driver.h"

namespace engine::platform {
namespace {

// Registered below as "PlatformGear", which is the name the errors quote.
enum class Gear { Low, High };

// Operations taking each kind of argument, recording what arrived.
class Receiver : public Behaviour {
 public:
  float speed = 0;
  bool flag = false;
  int count = 0;
  Gear gear = Gear::Low;
  glm::vec3 point{0};
  std::string text;
  // Names the operations in the order they ran. A field alone could not show a call that passed
  // its default value, so the failure test checks that this list is empty.
  std::vector<std::string> calls;

  void setSpeed(float v) { speed = v, calls.push_back("speed"); }
  void setFlag(bool v) { flag = v, calls.push_back("flag"); }
  void setCount(int v) { count = v, calls.push_back("count"); }
  void setGear(Gear v) { gear = v, calls.push_back("gear"); }
  void setPoint(glm::vec3 v) { point = v, calls.push_back("point"); }
  void setText(std::string v) { text = std::move(v), calls.push_back("text"); }
};

// Runs while the program's globals are initialised, before the tests start, so that a script can
// find the operations by name.
const bool registered = [] {
  reflect::Enum<Gear>("PlatformGear").value("Low", Gear::Low).value("High", Gear::High);
  reflect::Class<Receiver>("PlatformReceiver")
      .base<Behaviour>()
      .method("setSpeed", &Receiver::setSpeed)
      .method("setFlag", &Receiver::setFlag)
      .method("setCount", &Receiver::setCount)
      .method("setGear", &Receiver::setGear)
      .method("setPoint", &Receiver::setPoint)
      .method("setText", &Receiver::setText);
  return true;
}();

// Member order matters: the log capture and the scene source are built before the engine and
// destroyed after it, and attach needs an engine that already exists.
struct World {
  log::Capture log;
  testing::CodeScenes scenes;
  Engine engine;
  input::Devices& devices = input::attach(engine, {800, 600});
  Receiver* receiver = nullptr;

  World() {
    log::setConsole(false);
    // The builder holds this World's address and fills in receiver, which stays null until the
    // room is loaded.
    scenes.scenes["room"] = [this](Scene& s, std::string&) {
      receiver = s.createObject("Main Camera").addComponent<Receiver>();
      return true;
    };
    engine.setSceneSource(&scenes);
  }
  // Three frames at 60 per second span 0.05 s, so commands at 0.02 s come due within the run. A
  // command whose text cannot be converted still parses without errors; it fails only when it is
  // carried out.
  void run(const std::string& script) {
    RunLimits limits;
    limits.fps = 60;
    limits.frames = 3;
    HeadlessDriver driver(engine, limits);
    std::vector<std::string> errors;
    driver.play(InputScript::parse(script, "m.script", errors));
    ASSERT_EQ(errors, std::vector<std::string>{});
    driver.run("room");
  }
  // Keeps the Error entries in log order, so comparing the whole list also catches an extra error.
  std::vector<std::string> errors() const {
    std::vector<std::string> out;
    for (const log::Entry& e : log.entries())
      if (e.level == log::Level::Error) out.push_back(e.message);
    return out;
  }
};

TEST(ScriptMessage, TheTextBecomesTheArgumentTheOperationTakes) {
  World w;
  w.run(
      "at 0.02 message \"Main Camera\" setSpeed 2.5\n"
      "at 0.02 message \"Main Camera\" setFlag true\n"
      "at 0.02 message \"Main Camera\" setCount 7\n"
      "at 0.02 message \"Main Camera\" setGear High\n"
      "at 0.02 message \"Main Camera\" setPoint [1, 2.5, -3]\n"
      "at 0.02 message \"Main Camera\" setText 2.5 is # no number here\n");
  EXPECT_EQ(w.errors(), std::vector<std::string>{});
  ASSERT_NE(w.receiver, nullptr);
  EXPECT_EQ(w.receiver->speed, 2.5f);
  EXPECT_TRUE(w.receiver->flag);
  EXPECT_EQ(w.receiver->count, 7);
  EXPECT_EQ(w.receiver->gear, Gear::High);
  EXPECT_EQ(w.receiver->point, glm::vec3(1, 2.5f, -3));
  // The operation takes text, so the rest of the line arrives whole: the leading 2.5 is not read
  // as a number and # starts no comment.
  EXPECT_EQ(w.receiver->text, "2.5 is # no number here");
}

TEST(ScriptMessage, ATextThatDoesNotConvertIsAnErrorOfItsLine) {
  World w;
  // The five commands fall at the same time, and a failed one does not stop those after it. The
  // last gives no text, which fails too instead of passing a default.
  w.run(
      "at 0.02 message \"Main Camera\" setSpeed fast\n"
      "at 0.02 message \"Main Camera\" setFlag yes\n"
      "at 0.02 message \"Main Camera\" setCount 2.5\n"
      "at 0.02 message \"Main Camera\" setGear Middle\n"
      "at 0.02 message \"Main Camera\" setSpeed\n");
  // The number in each prefix is the command's line, counted from 1. For setCount, 2.5 is
  // recognised as a number and then refused because it is not whole, hence "got a number".
  EXPECT_EQ(
      w.errors(),
      (std::vector<std::string>{
          "m.script:1: message setSpeed: \"fast\" is no float: expected a number, got the text "
          "\"fast\"",
          "m.script:2: message setFlag: \"yes\" is no bool: expected true or false, got the text "
          "\"yes\"",
          "m.script:3: message setCount: \"2.5\" is no int: expected a whole number, got a number "
          "(2.5)",
          "m.script:4: message setGear: \"Middle\" is no PlatformGear: PlatformGear has no value "
          "\"Middle\" "
          "(expected one of \"Low\", \"High\")",
          "m.script:5: message setSpeed: \"\" is no float: expected a number, got the text \"\"",
      }));
  EXPECT_TRUE(w.receiver->calls.empty());
}

}  // namespace
}  // namespace engine::platform
