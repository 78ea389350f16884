// The coverage report: the texts the translator components reach, through the configured list,
// each table's state for each, the texts no translator reaches, and the lines to paste.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/engine.h"
#include "tests/support/temp_folder.h"
#include "tests/translator/game/translation_world.h"
#include "translator/report/translation_report.h"

namespace {

using AdTranslator::BuildTranslationReport;
using AdTranslator::Coverage;
using AdTranslator::PrintTranslationReport;
using AdTranslator::ReportedText;
using AdTranslator::TranslationReport;

// Short words keep the expected rows readable. The switch has no default, so a compiler can warn
// when a new Coverage value is not handled; "?" is returned for a value outside the four.
std::string word(Coverage c) {
  switch (c) {
    case Coverage::Translated:
      return "ok";
    case Coverage::Missing:
      return "missing";
    case Coverage::Empty:
      return "empty";
    case Coverage::AsWritten:
      return "as-is";
  }
  return "?";
}

// "file | object | component.path | text | en id | reached"
std::string row(const ReportedText& t) {
  // One state per table, in the report's table order, with a space only between them: Translated
  // and then Missing give "ok missing". The text goes in unquoted and untrimmed, so the blanks
  // around it show up in the rows.
  std::string states;
  for (Coverage c : t.coverage) states += (states.empty() ? "" : " ") + word(c);
  return t.file + " | " + t.object + " | " + t.component + "." + t.tokenPath + " | " + t.text +
         " | " + states + (t.reached ? "" : " | not reached");
}

// Builds the report for one resource folder. The engine lives only for this call, and the report
// is returned by value, so callers can read it after the engine is gone. Console logging is
// switched off for the process and not switched on again here.
TranslationReport reportOf(const std::string& folder) {
  engine::log::setConsole(false);
  engine::Engine e(engine::EngineOptions{folder, "", 0});
  return BuildTranslationReport(e, engine::Resources(folder));
}

// The whole list is compared at once, so the order of files, objects and components counts as well
// as the rows themselves. A text that no translator reaches is still listed, with a suffix.
TEST(TranslationReport, ListsEveryTextTheConfiguredListReachesWithEachTablesState) {
  const TranslationReport report = reportOf(translatortest::fixtures);
  std::vector<std::string> listed;
  for (const ReportedText& t : report.texts) listed.push_back(row(t));
  const std::string rows = "scenes/rows.json";
  const std::string scene = "scenes/translate.json";
  // Looking a text up ignores the blanks around it: "  abc" is found just as "abc" is, though the
  // row shows it as written. The two tables also judge an absent text differently. "tanpa entri"
  // is missing in the English table but as-is in the Indonesian one, where only keys such as
  // "bangun_space" count as missing.
  const std::vector<std::string> expected{
      rows + " | Mimpi | cumamimpi.textString | bangun_space | ok missing",
      rows + " | Makan | dudukmakan.textString | duduk_space | ok missing",
      rows + " | Tidur | duduktidur.textString | duduk_space | ok missing",
      rows + " | Jam | liatjampirun.textString | kembali_space | ok missing",
      rows + " | Notice | pringatan.textString | pencet_apapun | ok missing",
      scene + " | Spaced | RichLabel.text |   abc | ok as-is",
      scene + " | Untranslated | Label.text |   tanpa entri\t | missing as-is",
      scene + " | Parent | RichLabel.text | abc | ok as-is",
      scene + " | Parent/Child | RichLabel.text | abc | ok as-is | not reached",
      scene + " | Disabled | RichLabel.text | abc | ok as-is",
      scene + " | Emptied | RichLabel.text |  kosong  | empty as-is",
      scene + " | Later | RichLabel.text | abc | ok as-is",
      scene + " | Bed | RichLabel.text | bangun_space | ok missing",
      scene + " | Bare | RichLabel.text | Siapa itu? | ok as-is | not reached",
      scene + " | Reader | RichLabel.text | abc | ok as-is",
      scene + " | Alarm | matiinalarm.textString | space_matiinalarm | ok ok",
      scene + " | Alarm | matiinalarm.textString2 | f_tidurlgi | ok ok",
      scene + " | Door | pintuUji.promptMasage |  Buka pintu  | ok as-is",
      // Dialog lines come out last line first, as the pass walks them; DialogText is blank.
      scene +
          " | Dialogs | dmanagerkeren.localizedDialogs.[Iter].localized |  Jam berapa ini?  | ok "
          "as-is",
      scene +
          " | Dialogs | dmanagerkeren.localizedDialogs.[Iter].localized | Siapa itu? | ok as-is",
      "templates/Note.json | Note | RichLabel.text | Siapa itu? | ok as-is",
      "templates/Note.json | Note/Line | RichLabel.text | abc | ok as-is | not reached",
  };
  EXPECT_EQ(listed, expected);

  // Both tables are indexed below, so a wrong count must end the test here. Index 0 is the English
  // table and 1 the Indonesian one.
  ASSERT_EQ(report.tables.size(), 2u);
  // The lists hold the trimmed text, not the one in the row: "  tanpa entri\t" becomes "tanpa
  // entri", and " kosong " becomes "kosong".
  EXPECT_EQ(report.tables[0].missing, (std::vector<std::string>{"tanpa entri"}));
  EXPECT_EQ(report.tables[0].empty, (std::vector<std::string>{"kosong"}));
  // Only keys, each once (Bed repeats "bangun_space").
  EXPECT_EQ(report.tables[1].missing, (std::vector<std::string>{"bangun_space", "duduk_space",
                                                                "kembali_space", "pencet_apapun"}));
  // Problems stay empty because both tables were found. The report fails all the same, since texts
  // are missing or empty in them.
  EXPECT_TRUE(report.problems.empty());
  EXPECT_FALSE(report.passed());
}

// The totals follow from the 22 rows of the test above: 3 of them are not reached, which leaves
// 19. The last line adds missing and empty texts together, so the English table's one of each
// reads "misses 2".
TEST(TranslationReport, PrintsTheMissingTextsAsLinesToPaste) {
  std::ostringstream out;
  PrintTranslationReport(reportOf(translatortest::fixtures), out);
  const std::string text = out.str();
  // Each piece is searched for on its own, so the test fixes the wording of the pieces but not
  // their order in the output.
  for (const char* expected :
       {"\"translation\" (English) misses 1 text(s). Add these lines to it and write the "
        "translation after each comma:\ntanpa entri,\n",
        "\"translation\" (English) has an empty translation for 1 text(s). Fill in their lines "
        "(the first line of "
        "a text is the one that counts):\nkosong,\n",
        "\"translation_id\" (Bahasa Indonesia) misses 4 text(s). Add these lines to it and write "
        "the translation after each "
        "comma:\nbangun_space,\nduduk_space,\nkembali_space,\npencet_apapun,\n",
        "  en:ok       id:as-is    templates/Note.json: Note/Line (RichLabel text) \"abc\"\n",
        "translation report: 19 text(s) reached by translator components and 3 not, in 3 file(s); "
        "\"translation\" misses 2; \"translation_id\" misses 4; FAILED\n"})
    EXPECT_NE(text.find(expected), std::string::npos) << "no\n" << expected << "\nin\n" << text;
}

TEST(TranslationReport, TextsAComponentTranslatesItselfCountAsReached) {
  // A device hint translates its three texts on its first frame, with or without a translator
  // on its object: the tables must hold them, and an empty one is left out.
  testsupport::TempFolder folder;
  // The label has no text and the hint leaves out one of its three, so neither gives a row.
  folder.write("scenes/hint.json", R"({"objects": [{"name": "Hint", "components": [
      {"type": "RichLabel"},
      {"type": "DeviceHint", "fields": {"keyboard": "Tekan E", "touch": "Ketuk"}}]}]})");
  // The text stands before the comma and its translation after it. "Tekan E" is therefore
  // translated, while "Ketuk" has no line and is missing.
  folder.write("translation.txt", "Tekan E,Press E\n");
  // An empty table is still a table that exists. Neither text is a key, so both count as as-is in
  // it and not as missing.
  folder.write("translation_id.txt", "");
  const TranslationReport report = reportOf(folder.root());
  std::vector<std::string> listed;
  for (const ReportedText& t : report.texts) listed.push_back(row(t));
  EXPECT_EQ(listed, (std::vector<std::string>{
                        "scenes/hint.json | Hint | DeviceHint.keyboard | Tekan E | ok as-is",
                        "scenes/hint.json | Hint | DeviceHint.touch | Ketuk | missing as-is"}));
  ASSERT_EQ(report.tables.size(), 2u);
  EXPECT_EQ(report.tables[0].missing, (std::vector<std::string>{"Ketuk"}));
  // The one missing text, "Ketuk", is enough to fail the report.
  EXPECT_FALSE(report.passed());
}

// A missing table is reported as a problem of the folder, one line for each language with English
// first, and the report cannot pass.
TEST(TranslationReport, AFolderWithoutTablesFailsAndSaysWhichAreMissing) {
  const TranslationReport report = reportOf(LAMPLIGHT_FIXTURES "/dialog");
  EXPECT_EQ(report.problems,
            (std::vector<std::string>{
                "the table \"translation\" (English) is not in the resource folder",
                "the table \"translation_id\" (Bahasa Indonesia) is not in the resource folder"}));
  EXPECT_FALSE(report.passed());
}

// This rule decides whether a text absent from the Indonesian table is missing or as-is, so
// loosening it would let ordinary Indonesian words fail the report.
TEST(TranslationKey, IsASnakeCaseWordWithAnUnderscore) {
  // Digits may form a word of their own, as in "lauk_2_dari_6".
  for (const char* key : {"space_matiinalarm", "f_tidurlgi", "pencet_apapun", "lauk_2_dari_6"})
    EXPECT_TRUE(AdTranslator::IsTranslationKey(key)) << key;
  // Each text breaks the rule in one way: nothing at all, no underscore, an underscore at the
  // start, at the end or doubled, a capital letter, a space, and a question mark.
  for (const char* text :
       {"", "tidur", "_space", "space_", "a__b", "Space_tekan", "tekan space", "jam_3?"})
    EXPECT_FALSE(AdTranslator::IsTranslationKey(text)) << text;
}

}  // namespace
