// The start-up hook: which table a launch loads, and a launch without one.
#include <gtest/gtest.h>

#include "engine/ui/rich_label.h"
#include "tests/translator/game/translation_world.h"
#include "translator/translator_manager.h"
#include "translator/translator_utils.h"

namespace {

using AdTranslator::FindLanguage;
using AdTranslator::TranslatorManager;
using AdTranslator::TranslatorUtils;
using translatortest::TranslationWorld;

std::string translated(const std::string& text) {
  return TranslatorUtils::Translate(text).value_or("(missing)");
}

struct LanguageCase {
  const char* name;
  const char* stored;  // the settings store's "bahasa", "" for none
  const char* launch;  // the command line's choice, "" for none
  const char* loaded;  // the language code the launch runs in
  const char* prompt;  // what "space_matiinalarm" reads
};

class LaunchLanguage : public ::testing::TestWithParam<LanguageCase> {
 protected:
  void TearDown() override { TranslatorManager::LanguageForThisLaunch(nullptr); }
};

TEST_P(LaunchLanguage, LoadsTheTableOfTheChosenLanguage) {
  const LanguageCase& c = GetParam();
  TranslationWorld w;
  if (*c.stored) w.engine.settings().setString("bahasa", c.stored);
  TranslatorManager::LanguageForThisLaunch(*c.launch ? FindLanguage(c.launch) : nullptr);
  engine::log::Capture log;
  w.start();
  EXPECT_EQ(TranslatorManager::Language().code, c.loaded);
  EXPECT_EQ(translated("space_matiinalarm"), c.prompt);
  // A source text the Indonesian table leaves out reads as written in either language.
  EXPECT_EQ(translated(" Tanpa entri "), "Tanpa entri");
  const bool warned = log.contains(
      "settings: \"bahasa\" holds \"fr\", which is no language of the game (en, id); English is "
      "used");
  EXPECT_EQ(warned, std::string(c.stored) == "fr");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LaunchLanguage,
    ::testing::Values(
        LanguageCase{"NothingStoredIsEnglish", "", "", "en", "Press Space to switch off the alarm"},
        LanguageCase{"StoredIndonesian", "id", "", "id", "Tekan Space untuk mematikan alarm"},
        LanguageCase{"StoredEnglish", "en", "", "en", "Press Space to switch off the alarm"},
        LanguageCase{"CommandLineOverridesTheStore", "en", "id", "id",
                     "Tekan Space untuk mematikan alarm"},
        LanguageCase{"CommandLineEnglish", "id", "en", "en", "Press Space to switch off the alarm"},
        LanguageCase{"UnknownStoredCodeWarnsAndIsEnglish", "fr", "", "en",
                     "Press Space to switch off the alarm"}),
    [](const ::testing::TestParamInfo<LanguageCase>& info) {
      return std::string(info.param.name);
    });

TEST(StartUp, TheFirstLineOfAKeyWinsAndTheCountIsLogged) {
  TranslationWorld w;
  engine::log::Capture log;
  w.start();
  EXPECT_EQ(translated("abc"), "xyz");  // the table holds "abc,xyz" then "abc,uvw": 12 lines, 11 texts
  EXPECT_TRUE(log.contains("translation: 11 texts from \"translation\" (English)"));
}

TEST(StartUp, TranslatesTheMarkedStaticTexts) {
  using translatortest::pengumuman;
  pengumuman::judul = " Siapa itu? ";
  pengumuman::baris = {"abc", "tanpa entri ", "Jam berapa ini?"};
  pengumuman::tanpaTanda = "abc";
  TranslationWorld w;
  w.start();
  EXPECT_EQ(pengumuman::judul, " Who's there? ");
  EXPECT_EQ(pengumuman::baris,
            (std::vector<std::string>{"xyz", "tanpa entri", "What time is it?"}));
  EXPECT_EQ(pengumuman::tanpaTanda, "abc");
}

TEST(StartUp, WithoutATableTheGameStartsAndRunsUntranslated) {
  // The dialog fixtures hold scenes but no table.
  TranslationWorld w(LAMPLIGHT_FIXTURES "/dialog");
  engine::log::Capture log;
  w.start("dialog");
  EXPECT_TRUE(log.contains(
      "translation: no table \"translation\" (English) in the resource folder \"" LAMPLIGHT_FIXTURES
      "/dialog\"; texts are shown as they stand"));
  w.frame(10);
  ASSERT_NE(w.engine.activeScene(), nullptr);
  EXPECT_EQ(w.engine.activeScene()->name(), "dialog");
  EXPECT_EQ(translated("  Siapa itu? "), "Siapa itu?");
  // A table loaded by an earlier start does not linger.
  EXPECT_EQ(translated("abc"), "abc");
}

}  // namespace
