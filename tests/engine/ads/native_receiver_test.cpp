/*
 * Checks how texts from the native side are matched to handlers by their id, and what happens when
 * no handler matches, a handler throws, or a handler calls back into the receiver. The fixture's
 * handlers append to one shared list, so a test reads from it which registration ran, with what
 * text and in what order. Failures are seen in two places, the false returned by dispatch and the
 * message in the captured log.
 */
#include "engine/ads/native_receiver.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace engine::ads {
namespace {

struct ReceiverTest : ::testing::Test {
  ReceiverTest() { log::setConsole(false); }
  log::Capture log;
  NativeReceiver receiver;
  std::vector<std::string> heard;
  // The handler writes to the fixture through this and prefixes the name it was made with, so two
  // handlers tried under one id can be told apart: "first:a" proves that the second add did not
  // replace the first.
  NativeReceiver::Handler hear(const std::string& who) {
    return [this, who](const std::string& text) { heard.push_back(who + ":" + text); };
  }
};

TEST_F(ReceiverTest, AddAndRemoveRefuseEmptyDoubledAndUnknownIds) {
  EXPECT_FALSE(receiver.add("", hear("empty")));
  EXPECT_FALSE(receiver.add("a", NativeReceiver::Handler()));
  EXPECT_TRUE(receiver.add("a", hear("first")));
  EXPECT_FALSE(receiver.add("a", hear("second")));  // the first stays
  EXPECT_TRUE(receiver.add("b", hear("b")));
  EXPECT_EQ(receiver.ids(), (std::vector<std::string>{"a", "b"}));

  EXPECT_FALSE(receiver.remove(""));
  EXPECT_FALSE(receiver.remove("c"));
  EXPECT_TRUE(receiver.remove("b"));
  EXPECT_FALSE(receiver.remove("b"));

  EXPECT_TRUE(receiver.dispatch("a"));
  EXPECT_EQ(heard, (std::vector<std::string>{"first:a"}));
}

// Ids are compared whole, with no trimming and no prefix match: a space on either side, a missing
// last digit or a line end each make another text.
TEST_F(ReceiverTest, OnlyTheExactTextRunsItsHandlerAndAnyOtherIsAWarning) {
  receiver.add("8750056446329", hear("reward"));
  for (const char* other : {"8750056446329 ", " 8750056446329", "875005644632", "8750056446329\n", ""}) {
    // Without clearing, a warning left by an earlier text could satisfy the check for this one.
    log.clear();
    EXPECT_FALSE(receiver.dispatch(other)) << other;
    EXPECT_TRUE(log.contains("native message " + NativeReceiver::quoted(other) + " has no handler"))
        << other;
  }
  EXPECT_TRUE(heard.empty());
  EXPECT_TRUE(receiver.dispatch("8750056446329"));
  EXPECT_TRUE(receiver.dispatch("8750056446329"));
  EXPECT_EQ(heard, (std::vector<std::string>{"reward:8750056446329", "reward:8750056446329"}));
}

// The handler drops its own registration in the middle of its call, and the add after it can
// succeed because the id is free at once. The first dispatch therefore counts one run, and the
// second reaches the replacement.
TEST_F(ReceiverTest, AHandlerMayRemoveOrReplaceItselfWhileItRuns) {
  int runs = 0;
  receiver.add("once", [&](const std::string&) {
    ++runs;
    receiver.remove("once");
    receiver.add("once", hear("replacement"));
  });
  EXPECT_TRUE(receiver.dispatch("once"));
  EXPECT_TRUE(receiver.dispatch("once"));
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(heard, (std::vector<std::string>{"replacement:once"}));
}

// An exception stops at dispatch, which returns false although a handler was found, and its text
// ends up in the log.
TEST_F(ReceiverTest, AFailingHandlerIsLoggedAndTheReceiverGoesOn) {
  receiver.add("bad", [](const std::string&) { throw std::runtime_error("out of coins"); });
  receiver.add("good", hear("good"));
  EXPECT_FALSE(receiver.dispatch("bad"));
  EXPECT_TRUE(log.contains("native message \"bad\": its handler failed: out of coins"));
  EXPECT_TRUE(receiver.dispatch("good"));
  EXPECT_EQ(heard.size(), 1u);
}

// Each run dispatches its own id again, which would recurse without end. Eight runs nest; the
// ninth dispatch is refused before its handler starts, so there is exactly one message.
TEST_F(ReceiverTest, DeliveriesNestOnlySoDeep) {
  int depth = 0;
  receiver.add("again", [&](const std::string& text) {
    ++depth;
    receiver.dispatch(text);
  });
  receiver.dispatch("again");
  EXPECT_EQ(depth, NativeReceiver::maxDepth);
  EXPECT_EQ(log.count("native message \"again\" refused: deliveries nest more than 8 deep"), 1);
}

// The two-byte letter takes bytes 120 and 121, so a cut after 120 bytes would split it and the
// text is cut after 119 instead. The size in brackets is that of the whole text: 119 + 2 + 30 =
// 151.
TEST_F(ReceiverTest, LongTextsAreCutInTheLogAtACharacterBoundary) {
  std::string text(119, 'x');
  text += "\xC3\xA9";  // é across the 120th byte
  text += std::string(30, 'y');
  const std::string shown = NativeReceiver::quoted(text);
  EXPECT_EQ(shown, "\"" + std::string(119, 'x') + "\"... (151 bytes)");
  EXPECT_EQ(NativeReceiver::quoted("short"), "\"short\"");
}

}  // namespace
}  // namespace engine::ads
