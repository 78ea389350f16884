// The dialog manager on the fixture scene: typing one code point per typingSpeed with one sound
// each, the continue press, the lock, the panel, the camera turn and the end event.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/log.h"
#include "tests/game/dialog/dialog_world.h"

namespace {

using engine::input::Key;
using engine::input::MouseButton;
using gametest::DialogWorld;

// At 1/128 s a frame, a wait of 0.03 s ends on the fourth frame after it began.
constexpr int framesPerUnit = 4;

TEST(DialogManager, ThreeLinesTypeOutWaitForThePressAndChainTheNextStep) {
  DialogWorld w;
  std::vector<std::string> steps;
  ASSERT_EQ(w.alarm->current.get(), w.alarm);
  w.alarm->current->subscribeDialogselesai([&] {
    steps.push_back("alarm over");
    w.door->mulaidialg();
  });

  w.alarm->mulaidialg();
  EXPECT_TRUE(w.alarm->dialoglgimulai);
  EXPECT_TRUE(w.body->gabisagerak);
  EXPECT_TRUE(w.ui->UIaktif);
  EXPECT_TRUE(w.turner->playerliat);
  EXPECT_FALSE(w.panel->activeSelf());  // shown by the panel's own next frame

  for (std::string line : {"alarm?", "jam 3", "tidur lagi"}) {
    const long long start = w.frameNow();
    const int soundsBefore = w.typed();
    const int n = static_cast<int>(line.size());
    for (int f = 1; f <= framesPerUnit * n + 1; ++f) {
      w.frame();
      const std::size_t shown = std::min<std::size_t>(n, (f - 1) / framesPerUnit + 1);
      ASSERT_EQ(w.text->text(), line.substr(0, shown)) << "frame " << f << " of " << line;
      ASSERT_EQ(w.next->activeSelf(), f == framesPerUnit * n + 1)
          << "frame " << f << " of " << line;
      ASSERT_TRUE(w.panel->activeSelf());
    }
    // One sound per unit, each when the next unit shows (the last with the indicator).
    auto frames = w.soundFrames();
    ASSERT_EQ(w.typed(), soundsBefore + n);
    for (int i = 1; i <= n; ++i)
      EXPECT_EQ(frames[soundsBefore + i - 1], start + 1 + framesPerUnit * i)
          << line << " sound " << i;

    // It waits for the press as long as it takes.
    w.frame(50);
    EXPECT_EQ(w.text->text(), line);
    EXPECT_EQ(w.typed(), soundsBefore + n);
    EXPECT_TRUE(w.body->gabisagerak);
    EXPECT_TRUE(steps.empty());
    w.click();
  }

  // The last press ended the first dialog; its event started the second one at once.
  EXPECT_EQ(steps, std::vector<std::string>{"alarm over"});
  EXPECT_FALSE(w.alarm->dialoglgimulai);
  EXPECT_TRUE(w.door->dialoglgimulai);
  EXPECT_TRUE(w.body->gabisagerak);
  EXPECT_TRUE(w.ui->UIaktif);
  EXPECT_EQ(w.text->text(), "");
  EXPECT_FALSE(w.next->activeSelf());
  EXPECT_TRUE(w.turner->playergaliat);
  EXPECT_FALSE(w.look->enabled());
  w.frame();
  EXPECT_TRUE(w.look->enabled());  // given back on the turner's next frame
  EXPECT_EQ(w.text->text(), "s");

  w.typeOut();
  EXPECT_EQ(w.text->text(), "siapa?");
  w.click();
  EXPECT_FALSE(w.door->dialoglgimulai);
  EXPECT_FALSE(w.body->gabisagerak);
  EXPECT_FALSE(w.ui->UIaktif);
  EXPECT_TRUE(w.panel->activeSelf());
  w.frame();
  EXPECT_FALSE(w.panel->activeSelf());
  EXPECT_EQ(steps.size(), 1u);  // the second dialog has no subscribers
}

TEST(DialogManager, ASecondStartWhileRunningIsRefusedAndTheFirstGoesOn) {
  DialogWorld w;
  engine::log::Capture log;
  int ends = 0;
  w.alarm->subscribeDialogselesai([&] { ++ends; });
  w.alarm->mulaidialg();
  w.frame(5);
  const std::string typedSoFar = w.text->text();
  w.body->gabisagerak = false;  // so that a second lock would show
  w.alarm->mulaidialg();
  EXPECT_EQ(log.count("selesain dulu dialognya!"), 1);
  EXPECT_FALSE(w.body->gabisagerak);
  EXPECT_EQ(w.text->text(), typedSoFar);
  w.body->gabisagerak = true;
  for (const char* line : {"alarm?", "jam 3", "tidur lagi"}) {
    w.typeOut();
    EXPECT_EQ(w.text->text(), line);
    w.click();
  }
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(w.alarm->dialoglgimulai);
  w.frame(200);
  EXPECT_EQ(ends, 1);  // the refused request was not queued
  EXPECT_EQ(log.count("selesain dulu dialognya!"), 1);
}

TEST(DialogManager, AnEmptyOrMissingLineShowsTheIndicatorAtOnceAndStillWaits) {
  for (std::optional<std::string> empty :
       {std::optional<std::string>(""), std::optional<std::string>()}) {
    DialogWorld w;
    w.door->localizedDialogs = DialogWorld::lines({empty, "ok"});
    w.text->text("old text");
    w.door->mulaidialg();
    w.frame();
    EXPECT_EQ(w.text->text(), "");
    EXPECT_TRUE(w.next->activeSelf());
    EXPECT_EQ(w.typed(), 0);
    w.frame(30);
    EXPECT_TRUE(w.door->dialoglgimulai);
    EXPECT_EQ(w.text->text(), "");
    w.click();
    w.typeOut();
    EXPECT_EQ(w.text->text(), "ok");
    EXPECT_EQ(w.typed(), 2);
  }
}

TEST(DialogManager, TenUnitsPlayTenSoundsAndShowTheIndicatorAfterAboutThreeTenths) {
  DialogWorld w;
  w.door->localizedDialogs = DialogWorld::lines({"0123456789"});
  w.door->mulaidialg();
  const double start = w.engine.time().now;
  w.frame();  // the handle's frame
  const double typingFrom = w.engine.time().now;
  w.typeOut();
  EXPECT_EQ(w.typed(), 10);
  EXPECT_NEAR(w.engine.time().now - typingFrom, 0.3, 2 * DialogWorld::step);
  EXPECT_GE(w.engine.time().now - typingFrom, 0.3);
  EXPECT_LT(w.engine.time().now - start, 0.3 + 3 * DialogWorld::step);
}

TEST(DialogManager, APressWhileTypingIsIgnoredAndNotRemembered) {
  DialogWorld w;
  w.door->localizedDialogs = DialogWorld::lines({"satu", "dua"});
  w.door->mulaidialg();
  w.frame(3);
  w.click();  // during typing
  w.frame();
  w.devices.keyDown(Key::E);  // the continue key on a keyboard never continues
  w.typeOut();
  w.devices.keyUp(Key::E);
  EXPECT_EQ(w.text->text(), "satu");
  w.frame(20);
  EXPECT_EQ(w.text->text(), "satu");
  EXPECT_TRUE(w.next->activeSelf());
  w.click();
  w.typeOut();
  EXPECT_EQ(w.text->text(), "dua");
}

TEST(DialogManager, AFingerOnTheScreenContinuesWhateverTheContinueKey) {
  DialogWorld w;
  EXPECT_EQ(w.alarm->continueKey, Key::Space);  // named in the scene data
  w.alarm->localizedDialogs = DialogWorld::lines({"a", "b"});
  w.alarm->mulaidialg();
  w.typeOut();
  w.devices.keyDown(Key::Space);
  w.frame(3);
  EXPECT_EQ(w.text->text(), "a");
  w.devices.touchDown(7, {300, 200});
  w.frame();
  w.typeOut();
  EXPECT_EQ(w.text->text(), "b");
}

TEST(DialogManager, APressInTheFrameTheLineCompletesContinuesAtOnce) {
  DialogWorld w;
  w.door->localizedDialogs = DialogWorld::lines({"ab", "c"});
  w.door->mulaidialg();
  w.frame(framesPerUnit * 2);  // one frame before the indicator
  ASSERT_FALSE(w.next->activeSelf());
  w.devices.mouseDown(MouseButton::Left);
  w.frame();
  // The line completed and the press was asked for in the same frame: the next line is on.
  EXPECT_EQ(w.typed(), 2);
  w.devices.mouseUp(MouseButton::Left);
  w.frame();
  EXPECT_EQ(w.text->text(), "c");
}

TEST(DialogManager, TheMovementLockFollowsInibukanplayer) {
  struct Row {
    bool inibukanplayer;
    bool lockedBefore;
    bool lockedWhileRunning;
    bool lockedAfter;
  };
  const Row rows[] = {
      {false, false, true, false},
      {true, false, false, false},
      {true, true, true, true},  // a lock that a story sequence holds is left alone
  };
  for (const Row& r : rows) {
    DialogWorld w;
    w.door->inibukanplayer = r.inibukanplayer;
    w.body->gabisagerak = r.lockedBefore;
    w.door->mulaidialg();
    EXPECT_EQ(w.body->gabisagerak, r.lockedWhileRunning) << r.inibukanplayer << r.lockedBefore;
    w.typeOut();
    EXPECT_EQ(w.body->gabisagerak, r.lockedWhileRunning);
    w.click();
    EXPECT_EQ(w.body->gabisagerak, r.lockedAfter) << r.inibukanplayer << r.lockedBefore;
    EXPECT_FALSE(w.ui->UIaktif);
  }
}

TEST(DialogManager, TheCameraTurnsFromTheFirstFrameAndTheLookComesBackAfterTheEnd) {
  DialogWorld w;
  auto& camera = w.object("Player/Camera").transform();
  const glm::quat before = camera.rotation();
  w.alarm->localizedDialogs = DialogWorld::lines({"a"});
  w.alarm->mulaidialg();
  w.frame();
  EXPECT_FALSE(w.look->enabled());
  EXPECT_NE(camera.rotation(), before);
  w.typeOut();
  w.devices.mouseDown(MouseButton::Left);
  w.frame();  // the dialog ends in this frame, after the turner's per-frame work
  EXPECT_FALSE(w.alarm->dialoglgimulai);
  EXPECT_FALSE(w.look->enabled());
  w.frame();
  EXPECT_TRUE(w.look->enabled());
  EXPECT_FALSE(w.turner->playerliat);
  const glm::quat held = camera.rotation();
  w.frame(3);
  EXPECT_EQ(camera.rotation(), held);

  // Without bisaliat the turner is left alone.
  w.door->mulaidialg();
  w.frame();
  EXPECT_FALSE(w.turner->playerliat);
  EXPECT_TRUE(w.look->enabled());
}

TEST(DialogManager, SubscribersStayForLaterRunsAndAreCalledInSubscriptionOrder) {
  DialogWorld w;
  std::vector<std::string> calls;
  w.door->localizedDialogs = DialogWorld::lines({"x"});
  auto run = [&] {
    w.door->mulaidialg();
    w.typeOut();
    w.click();
  };
  w.door->subscribeDialogselesai([&] { calls.push_back("first"); });
  run();
  EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
  auto second = [&] { calls.push_back("second"); };
  w.door->subscribeDialogselesai(second);
  const int again = w.door->subscribeDialogselesai(second);  // the same callback twice
  calls.clear();
  run();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "second"}));
  EXPECT_TRUE(w.door->unsubscribeDialogselesai(again));
  EXPECT_FALSE(w.door->unsubscribeDialogselesai(again));
  calls.clear();
  run();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
}

TEST(DialogManager, ASubscriptionLapsesWithItsOwnerAndCanBeDroppedByOwner) {
  DialogWorld w;
  int speaker = 0, marker = 0;
  auto& speakerObject = w.object("Speaker");
  w.door->subscribeDialogselesai([&] { ++speaker; }, &speakerObject);
  w.door->subscribeDialogselesai([&] { ++marker; }, w.turner);
  w.door->subscribeDialogselesai([&] { ++marker; }, w.turner);
  EXPECT_TRUE(w.door->unsubscribeDialogselesai(w.turner));  // the most recent of that owner
  w.door->ngapain();
  EXPECT_EQ(speaker, 1);
  EXPECT_EQ(marker, 1);
  speakerObject.destroy();
  w.frame();
  w.door->ngapain();
  EXPECT_EQ(speaker, 1);
  EXPECT_EQ(marker, 1);
  EXPECT_EQ(w.door->dialogselesaiCount(), 0u);
}

TEST(DialogManager, ASubscriberMayRestartTheSameManagerAndOneThatThrowsDoesNotStopTheRest) {
  DialogWorld w;
  engine::log::Capture log;
  int runs = 0, after = 0;
  w.door->localizedDialogs = DialogWorld::lines({"x"});
  w.door->subscribeDialogselesai([&] {
    if (++runs < 2) w.door->mulaidialg();
  });
  w.door->subscribeDialogselesai([&] { throw std::runtime_error("broken step"); });
  w.door->subscribeDialogselesai([&] { ++after; });
  w.door->mulaidialg();
  w.typeOut();
  w.click();
  EXPECT_TRUE(w.door->dialoglgimulai);  // started again by the first subscriber
  EXPECT_EQ(after, 1);
  EXPECT_EQ(log.count("selesain dulu dialognya!"), 0);
  EXPECT_EQ(log.count("Dialogs (dmanagerkeren).dialogselesai: broken step"), 1);
  w.typeOut();
  w.click();
  EXPECT_FALSE(w.door->dialoglgimulai);
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(after, 2);
}

TEST(DialogManager, NgapainCallsTheSubscribersAndTouchesNothingElse) {
  DialogWorld w;
  w.door->ngapain();  // nobody listens: nothing happens
  EXPECT_FALSE(w.door->dialoglgimulai);
  EXPECT_FALSE(w.ui->UIaktif);
  int ends = 0;
  w.door->subscribeDialogselesai([&] { ++ends; });
  w.door->ngapain();
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(w.door->dialoglgimulai);
  EXPECT_FALSE(w.body->gabisagerak);
  EXPECT_FALSE(w.ui->UIaktif);
  w.door->mulaidialg();
  w.door->ngapain();  // mid-dialog: the dialog neither ends nor restarts
  EXPECT_EQ(ends, 2);
  EXPECT_TRUE(w.door->dialoglgimulai);
  EXPECT_TRUE(w.body->gabisagerak);
}

TEST(DialogManager, AnEmptyLineListEndsInsideTheStartCall) {
  DialogWorld w;
  w.door->localizedDialogs.clear();
  bool lockedAtEnd = true, shownAtEnd = true;
  int ends = 0;
  w.door->subscribeDialogselesai([&] {
    ++ends;
    lockedAtEnd = w.body->gabisagerak;
    shownAtEnd = w.ui->UIaktif;
  });
  w.door->mulaidialg();
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(lockedAtEnd);  // unlocked and hidden before the event
  EXPECT_FALSE(shownAtEnd);
  EXPECT_FALSE(w.door->dialoglgimulai);
  w.frame();
  EXPECT_FALSE(w.panel->activeSelf());
}

TEST(DialogManager, LinesAreReadWhenTheirTurnComesAndTypedByWholeCodePoints) {
  DialogWorld w;
  w.door->localizedDialogs = DialogWorld::lines({"satu", "dua"});
  w.door->mulaidialg();
  // The translation pass writes into the same records the manager reads.
  w.door->localizedDialogs[1].localized = "kopi \xE2\x98\x95 caf\xC3\xA9";
  w.typeOut();
  w.click();
  const std::string line = "kopi \xE2\x98\x95 caf\xC3\xA9";  // 11 code points, 14 bytes
  std::vector<std::string> seen;
  w.frame();  // the new line's handle; typing begins
  w.frameUntil([&] {
    if (seen.empty() || seen.back() != w.text->text()) seen.push_back(w.text->text());
    return w.next->activeSelf();
  });
  EXPECT_EQ(w.text->text(), line);
  EXPECT_EQ(w.typed(), 4 + 11);
  // Every step showed a whole number of characters: never half of the cup or the e.
  for (const std::string& s : seen) {
    ASSERT_EQ(line.compare(0, s.size(), s), 0);
    if (!s.empty() && s.size() < line.size()) {
      EXPECT_NE(static_cast<unsigned char>(line[s.size()]) & 0xC0, 0x80) << s;
    }
  }
}

// A tag is no character the player sees: it costs neither a wait nor a sound, it shows whole with
// the character after it, and what is shown is closed markup at every step. On a label that draws
// markup as written, the same brackets are characters like any other.
TEST(DialogManager, MarkupIsTypedAroundAndNeverShownInHalves) {
  const struct {
    bool richText;
    std::vector<std::string> shown;  // after each typed character
  } cases[] = {
      {true, {"<b>h</b>", "<b>ha</b>", "<b>hai</b>", "<b>hai</b><br>!"}},
      {false, {"<", "<b", "<b>", "<b>h", "<b>ha", "<b>hai", "<b>hai<", "<b>hai</",
               "<b>hai</b", "<b>hai</b>", "<b>hai</b><", "<b>hai</b><b", "<b>hai</b><br",
               "<b>hai</b><br>", "<b>hai</b><br>!"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.richText ? "rich text" : "markup drawn as written");
    DialogWorld w;
    w.text->richText = c.richText;
    w.door->localizedDialogs = DialogWorld::lines({"<b>hai</b><br>!"});
    w.door->mulaidialg();
    w.frame();  // the handle's frame
    const long long start = w.frameNow();
    std::vector<std::string> seen;
    w.frameUntil([&] {
      if (!w.text->text().empty() && (seen.empty() || seen.back() != w.text->text()))
        seen.push_back(w.text->text());
      return w.next->activeSelf();
    });
    EXPECT_EQ(seen, c.shown);
    EXPECT_EQ(w.text->text(), "<b>hai</b><br>!");
    const int n = static_cast<int>(c.shown.size());
    ASSERT_EQ(w.typed(), n);
    const auto frames = w.soundFrames();
    for (int i = 1; i <= n; ++i) EXPECT_EQ(frames[i - 1], start + framesPerUnit * i) << i;
    EXPECT_EQ(w.frameNow(), start + framesPerUnit * n);  // the indicator with the last sound
  }
}

TEST(DialogManager, ALineOfMarkupOnlyShowsAtOnceWithTheIndicator) {
  DialogWorld w;
  w.door->localizedDialogs = DialogWorld::lines({"<color=red></color>", "ok"});
  w.door->mulaidialg();
  w.frame();
  EXPECT_EQ(w.text->text(), "<color=red></color>");
  EXPECT_TRUE(w.next->activeSelf());
  EXPECT_EQ(w.typed(), 0);
}

TEST(DialogManager, AStartOnAnInactiveObjectLeavesThePlayerFree) {
  DialogWorld w;
  engine::log::Capture log;
  w.object("Dialogs").setActive(false);
  w.door->mulaidialg();
  EXPECT_FALSE(w.door->dialoglgimulai);
  EXPECT_FALSE(w.body->gabisagerak);
  EXPECT_FALSE(w.ui->UIaktif);
  EXPECT_EQ(
      log.count("Dialogs (dmanagerkeren): a dialog cannot start while its object is inactive"), 1);
}

TEST(DialogManager, NothingTypesWhileThePauseHoldsTime) {
  DialogWorld w;
  w.door->mulaidialg();
  w.frame(2);
  const std::string shown = w.text->text();
  w.engine.timeScale(0);
  w.frame(100);
  EXPECT_EQ(w.text->text(), shown);
  EXPECT_EQ(w.typed(), 0);
  w.engine.timeScale(1);
  w.typeOut();
  EXPECT_EQ(w.text->text(), "siapa?");
}

TEST(DialogManager, TheMemberModelNamesTheSpecifiedMembers) {
  const auto& type = engine::reflect::typeOf<dmanagerkeren>();
  for (const char* name : {"current", "dialogText", "typingSpeed", "continueKey", "audsc",
                           "sfxClip", "skipui", "dialoglgimulai", "inibukanplayer", "bisaliat",
                           "liatscript", "localizedDialogs", "mulaidialg", "ngapain"})
    EXPECT_EQ(type.instanceMember(name).access(), engine::reflect::Access::Public) << name;
  const auto& event = type.instanceMember("dialogselesai");
  EXPECT_EQ(event.kind(), engine::reflect::MemberKind::Event);
  EXPECT_EQ(event.access(), engine::reflect::Access::Private);
  DialogWorld w;  // the second manager sets neither in the scene data
  EXPECT_FLOAT_EQ(w.door->typingSpeed, 0.03f);
  EXPECT_EQ(w.door->continueKey, Key::E);
}

}  // namespace
