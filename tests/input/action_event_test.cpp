// The subscriber list of one notification: order, removal, and changes during a notification.
#include <gtest/gtest.h>

#include "engine/input/action_event.h"
#include "engine/input/input_action.h"

namespace {

using engine::input::ActionEvent;
using engine::input::ActionPhase;
using engine::input::CallbackContext;
using engine::input::InputAction;

// Checks a list of subscribers that one raise calls in the order they were added. Handlers made by
// say append their text to the shared calls vector, so a test can compare exactly who ran and in
// what order. Adding a handler returns a token, and a handler can be removed by that token or by
// its owner's address.
struct ActionEventTest : ::testing::Test {
  InputAction action{"A", InputAction::Type::Button};
  ActionEvent event;
  std::vector<std::string> calls;
  CallbackContext context{action, ActionPhase::Performed, {1, 0}, "<Keyboard>/a", 2.0, 1.5};

  ActionEvent::Handler say(std::string what) {
    return [this, what](const CallbackContext&) { calls.push_back(what); };
  }
};

TEST_F(ActionEventTest, SubscribersRunInOrderAndLeaveByTokenOrOwner) {
  int ownerA = 0, ownerB = 0;
  event.add(say("a1"), &ownerA);
  int b = event.add(say("b"), &ownerB);
  event.add(say("a2"), &ownerA);
  event.raise(context);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b", "a2"}));

  calls.clear();
  // Owner A holds a1 and a2, and one removal takes only a2, so a1 must still run below.
  EXPECT_TRUE(event.remove(&ownerA)) << "the most recent of the owner";
  EXPECT_TRUE(event.remove(b));
  EXPECT_FALSE(event.remove(b));
  EXPECT_FALSE(event.remove(&ownerB));
  event.raise(context);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1"}));
  EXPECT_EQ(event.size(), 1u);
  EXPECT_TRUE(event.contains(&ownerA));
}

TEST_F(ActionEventTest, ChangesDuringANotificationTakeEffectSafely) {
  int later = 0;
  int second = 0;
  // The handler captures second by reference because that token exists only after the next add
  // returns. One raise then leaves the first handler and the newly added one, hence a size of 2.
  event.add([&](const CallbackContext&) {
    calls.push_back("first");
    event.remove(second);
    event.add([&](const CallbackContext&) { ++later; });
  });
  second = event.add(say("second"));
  event.raise(context);
  EXPECT_EQ(calls, (std::vector<std::string>{"first"})) << "removed before its turn";
  EXPECT_EQ(later, 0) << "added during the notification: from the next one on";
  EXPECT_EQ(event.size(), 2u);
}

TEST_F(ActionEventTest, ASubscriberMayRemoveItself) {
  int token = 0;
  // The token is captured by reference, since the lambda is built before add returns its value.
  token = event.add([&](const CallbackContext&) {
    calls.push_back("once");
    event.remove(token);
  });
  event.raise(context);
  event.raise(context);
  EXPECT_EQ(calls, (std::vector<std::string>{"once"}));
}

TEST_F(ActionEventTest, TheContextCarriesPhaseValueAndControl) {
  EXPECT_TRUE(context.performed());
  EXPECT_FALSE(context.started());
  EXPECT_EQ(&context.action(), &action);
  EXPECT_FLOAT_EQ(context.ReadValue<float>(), 1.0f);
  EXPECT_THROW(context.ReadValue<glm::vec2>(), std::logic_error);
  EXPECT_EQ(context.control(), "<Keyboard>/a");
  // The duration is the context's time minus its start: 2.0 - 1.5 = 0.5.
  EXPECT_DOUBLE_EQ(context.duration(), 0.5);
}

}  // namespace
