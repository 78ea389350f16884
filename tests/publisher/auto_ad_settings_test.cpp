/*
 * Drives the settings object by the text messages a host sends. Receiver cuts a message into
 * lines, CmdManager looks up the executor for each line's first word, and that executor changes
 * the platform, the sub-flag or the eye panel; one refresh then hands the platform to the SDK, and
 * a failure is logged after it. The tests read the outcome from the object's fields, the SDK's
 * request list and the log. Others cover the single instance, its life across scene loads and the
 * parser alone.
 */
#include "publisher/AutoAdSettings.h"

#include <gtest/gtest.h>

#include "publisher/CmdManager.h"
#include "publisher/EyePanel.h"
#include "publisher/ICmdExecutor.h"
#include "publisher/SetPlatform.h"
#include "publisher_world.h"

namespace {

using engine::ads::SalesPlatform;
using publishertest::PublisherWorld;

// The fixture's settings object: platform Google, sub-flag off, its eye-rest panel hidden.
struct SettingsWorld : PublisherWorld {
  SettingsWorld() {
    load("publisher");  // its first frames hand the platform to the SDK and hide the panel
  }
  AutoAdSettings& settings() { return *AutoAdSettings::Instance(); }
  engine::SceneObject& panel() { return object("AutoAdSettings/EyeRest/Panel"); }
  std::vector<std::string> errors() const {
    std::vector<std::string> out;
    for (const auto& e : log.entries())
      if (e.level == engine::log::Level::Error) out.push_back(e.message);
    return out;
  }
};

// Every case starts from platform 104 (Google), flag off and panel hidden, so a row with 104,
// false, false means that the message changed nothing.
struct CommandCase {
  const char* name;
  const char* message;
  int platform;     // what the platform is after the message
  bool isRongYao;   // the sub-flag after it
  bool panelShown;  // the eye panel after it
  const char* error;  // how the one error line begins, "" for none
  friend void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.message; }
};

class Command : public ::testing::TestWithParam<CommandCase> {};

TEST_P(Command, ChangesWhatItSaysThenRefreshesOnce) {
  SettingsWorld w;
  const CommandCase& c = GetParam();
  // Keeps the requests made while loading out of the comparison; the first frame has already sent
  // one.
  const std::size_t before = w.sdk().requests().size();
  w.settings().Receiver(c.message);
  EXPECT_EQ(static_cast<int>(w.settings().platform), c.platform);
  EXPECT_EQ(w.settings().isRongYao, c.isRongYao);
  EXPECT_EQ(w.panel().activeSelf(), c.panelShown);
  // The refresh: the platform goes to the SDK, then the SDK initialises itself again.
  const std::string platform = engine::ads::salesPlatformText(static_cast<SalesPlatform>(c.platform));
  EXPECT_EQ(w.requests(before), (std::vector<std::string>{"Platform [\"" + platform + "\"]",
                                                          "Reinitialise [\"" + platform + "\"]"}));
  // Rows give just the beginning of the error, as the reason follows it. In the other branch the
  // streamed errors()[0] is evaluated only when the check fails, that is, when there is an entry.
  if (*c.error) {
    ASSERT_EQ(w.errors().size(), 1u);
    EXPECT_EQ(w.errors()[0].rfind(c.error, 0), 0u) << w.errors()[0];
  } else
    EXPECT_TRUE(w.errors().empty()) << w.errors()[0];
}

const char* const platforms = "Hw, HwOverseas, Oppo, Vivo, Google, Toutiao, Xm, Mz, HwQg, OppoQg, "
                              "VivoQg, Qq, Wx, Bilibili, Zfb, BdQg, TtoQg, W4399, or a number";

// The two errors act differently. "Cmd failed" ends the message: after SetPlatform hw the panel
// line is not run. "Invalid Cmd", for too many parts, drops just its own line, so the following
// SetPlatform Qq still gives 111. Parts are cut at each single space, hence "Hw  true" is Hw, an
// empty part and true: three, where two are allowed. The platform is stored before the flag is
// read, so "Vivo maybe" leaves 103. A line with no space is no command, but one ending in a space
// has an empty value, which fails.
INSTANTIATE_TEST_SUITE_P(
    Messages, Command,
    ::testing::Values(
        CommandCase{"PlatformAndFlag", "SetPlatform Hw true", 100, true, false, ""},
        CommandCase{"PlatformByNumber", "SetPlatform 104", 104, false, false, ""},
        CommandCase{"NumberOfNoPlatform", "SetPlatform 5", 5, false, false, ""},
        CommandCase{"NamesAreCaseSensitive", "SetPlatform hw", 104, false, false,
                    "Cmd failed:\nSetPlatform hw\n"},
        CommandCase{"PanelAndPlatformInOneMessage", "EyePanel true\r\nSetPlatform Oppo", 102, false, true, ""},
        CommandCase{"EveryLineBreakCuts", "\n\rEyePanel true\r\r\n\nSetPlatform Vivo\n", 103, false, true, ""},
        CommandCase{"AWordWithoutAValueIsNoCommand", "EyePanel", 104, false, false, ""},
        CommandCase{"AnEmptyValueIsNoTruthValue", "EyePanel ", 104, false, false,
                    "Cmd failed:\nEyePanel \n"},
        CommandCase{"TruthInAnyCase", "EyePanel TRUE", 104, false, true, ""},
        CommandCase{"TruthWithBlanksAround", "EyePanel \ttRuE\t", 104, false, true, ""},
        CommandCase{"TooManyPanelParts", "EyePanel true false", 104, false, false,
                    "Invalid Cmd:\nEyePanel true false"},
        CommandCase{"TwoSpacesMakeThreeParts", "SetPlatform Hw  true", 104, false, false,
                    "Invalid Cmd:\nSetPlatform Hw  true"},
        CommandCase{"AnUnknownWordIsSkipped", "Unknown 1\nSetPlatform Xm", 106, false, false, ""},
        CommandCase{"WordsAreCaseSensitive", "setplatform Hw", 104, false, false, ""},
        CommandCase{"ABadFlagLeavesThePlatformSet", "SetPlatform Vivo maybe", 103, false, false,
                    "Cmd failed:\nSetPlatform Vivo maybe\n"},
        CommandCase{"AFailureStopsTheMessage", "SetPlatform hw\nEyePanel true", 104, false, false,
                    "Cmd failed:\nSetPlatform hw\n"},
        CommandCase{"TooManyPartsDoNotStopIt", "SetPlatform a b c\nSetPlatform Qq", 111, false, false,
                    "Invalid Cmd:\nSetPlatform a b c"}),
    [](const ::testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.name); });

TEST(AutoAdSettings, AFailedPartIsReportedAfterTheRefresh) {
  SettingsWorld w;
  // Clearing fixes the indexes checked below: the first message's refresh comes first, ending at
  // entry 1, and its error is entry 2.
  w.log.clear();
  w.settings().Receiver("SetPlatform hw");
  w.settings().Receiver("EyePanel ");
  w.settings().Receiver("SetPlatform Vivo maybe");
  EXPECT_EQ(w.errors(), (std::vector<std::string>{
                            std::string("Cmd failed:\nSetPlatform hw\n\"hw\" is not a sales platform (") +
                                platforms + ")",
                            "Cmd failed:\nEyePanel \n\"\" is not a truth value (True or False)",
                            "Cmd failed:\nSetPlatform Vivo maybe\n\"maybe\" is not a truth value (True or False)"}));
  // Each error comes after its message's refresh.
  const auto& entries = w.log.entries();
  ASSERT_GE(entries.size(), 3u);
  EXPECT_EQ(entries[1].message, "ads: Reinitialise [\"Google\"]");
  EXPECT_EQ(entries[2].level, engine::log::Level::Error);
}

// Object name and operation are looked up as text, the way a host line names them, so a renamed
// object or method would no longer be reached.
TEST(AutoAdSettings, TheHostReachesItByNameAndOperation) {
  SettingsWorld w;
  engine::SceneObject* target = w.engine.findObject("AutoAdSettings");
  ASSERT_NE(target, nullptr);
  const engine::reflect::Value text = engine::reflect::Value::of("SetPlatform W4399 false");
  EXPECT_EQ(target->sendMessage("Receiver", &text), 1);
  EXPECT_EQ(w.settings().platform, SalesPlatform::W4399);
}

TEST(AutoAdSettings, OnItsFirstFrameTheSdkTakesThePlatformOfTheSceneData) {
  PublisherWorld w;
  w.load("publisher");  // first frames run right after the load
  // The first frame sends the platform but no Reinitialise, unlike the refresh after a message.
  EXPECT_EQ(w.requests(), (std::vector<std::string>{"Platform [\"Google\"]"}));
  EXPECT_EQ(w.sdk().platform(), SalesPlatform::Google);
}

TEST(AutoAdSettings, TheFirstIsKeptAndInChargeAndALaterOneRemovesItsOwnComponent) {
  SettingsWorld w;
  AutoAdSettings* first = AutoAdSettings::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(&first->object().scene(), &w.engine.keptScene());
  EXPECT_EQ(AutoAdSettings::OnRefresh.size(), 1u);

  engine::SceneObject& other = w.engine.activeScene()->createObject("Pengaturan iklan");
  AutoAdSettings* second = other.addComponent<AutoAdSettings>();
  second->platform = SalesPlatform::Qq;
  EXPECT_EQ(AutoAdSettings::Instance(), first);
  EXPECT_EQ(AutoAdSettings::OnRefresh.size(), 1u);
  // The surplus component is gone after this frame. Its object keeps its own name and stays in the
  // active scene, since only the component is removed.
  w.frame();
  EXPECT_EQ(other.getComponent<AutoAdSettings>(), nullptr);
  EXPECT_EQ(other.name(), "Pengaturan iklan");
  EXPECT_EQ(&other.scene(), w.engine.activeScene());
  // This command says nothing about the platform, but its refresh sends it all the same. Google,
  // and not the second's Qq, shows whose setting is in charge.
  first->Receiver("EyePanel false");
  EXPECT_EQ(w.sdk().platform(), SalesPlatform::Google);
}

TEST(AutoAdSettings, ItRenamesItsObjectAndKeepsItAcrossLoads) {
  PublisherWorld w;
  w.load("kosong");
  engine::SceneObject& o = w.engine.activeScene()->createObject("Setelan");
  o.addComponent<AutoAdSettings>();
  EXPECT_EQ(o.name(), "AutoAdSettings");
  w.load("bayangan");
  EXPECT_EQ(w.engine.findObject("AutoAdSettings"), &o);
}

TEST(AutoAdSettings, WithoutAnEyePanelTheCommandFailsByName) {
  PublisherWorld w;
  w.load("kosong");
  // Built by code, so no panel is assigned. The command fails with the object's name and type in
  // the error, and EyePanelActive answers false instead of failing.
  auto* s = w.engine.activeScene()->createObject("x").addComponent<AutoAdSettings>();
  s->Receiver("EyePanel true");
  EXPECT_TRUE(w.log.contains("Cmd failed:\nEyePanel true\nAutoAdSettings (AutoAdSettings) has no eye panel"));
  EXPECT_FALSE(s->EyePanelActive());
}

TEST(AutoAdSettings, TheSwitchKeepsItsNameInTheMemberModel) {
  SettingsWorld w;
  const engine::reflect::Member& member = engine::reflect::typeOf<AutoAdSettings>().instanceMember("模拟激励");
  EXPECT_TRUE(member.isField());
  EXPECT_EQ(member.valueType()->kind(), engine::reflect::TypeKind::Bool);
  // The value refers to the live object, so a write through the member changes the settings
  // themselves and not a copy.
  const auto self = engine::reflect::Value::ref(&w.settings());
  EXPECT_EQ(member.read(self).toBool(), true);
  member.write(self, engine::reflect::Value::of(false));
  EXPECT_FALSE(w.settings().模拟激励);
}

TEST(CmdManager, HasTheTwoCommandsInOrderAndCutsMessagesIntoLines) {
  const auto& executors = AdEvent::CmdManager::Executors();
  ASSERT_EQ(executors.size(), 2u);
  EXPECT_EQ(executors[0].first, "SetPlatform");
  EXPECT_EQ(executors[1].first, "EyePanel");
  EXPECT_EQ(AdEvent::SetPlatform::Token.ToString(), "SetPlatform");
  EXPECT_EQ(AdEvent::EyePanel::Token.ToString(), "EyePanel");
  AdEvent::ICmdExecutor* found = nullptr;
  EXPECT_FALSE(AdEvent::CmdManager::TryGetExecutor("eyepanel", found));
  EXPECT_EQ(found, nullptr);
  EXPECT_TRUE(AdEvent::CmdManager::TryGetExecutor("EyePanel", found));
  EXPECT_EQ(found, executors[1].second.get());

  // Cut at every line break, the text gives "A b c", "NoValue", " C", "D " and empty lines. Lines
  // without a space are dropped. The first space parts word from value, so " C" has an empty word
  // and "D " an empty value.
  const auto lines = AdEvent::CmdManager::Lines("A b c\r\nNoValue\n\n C\rD ");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].word, "A");
  EXPECT_EQ(lines[0].value, "b c");
  EXPECT_EQ(lines[1].word, "");
  EXPECT_EQ(lines[1].value, "C");
  EXPECT_EQ(lines[2].word, "D");
  EXPECT_EQ(lines[2].value, "");
}

}  // namespace
