// The translation coverage report: for every scene and template of a resource folder, every text
// that translator components translate, found through the same configured list and member model
// as the pass itself (TranslatorUtils::VisitTexts), and whether each shipped table has it.
//
// A text is reached when its scene object carries a translator component. Texts of the
// configured kinds (labels, prompts, story texts, dialog lines) on objects without one are
// listed too, since a player sees them untranslated. Blank texts are left out: the lookup gives
// them back unchanged.
//
// What a table must hold: a table of another language than the source needs every reached text;
// the source language's own table (Indonesian) needs only the reached translation keys, since
// every other text already reads as written. A translation key is a snake_case word of lower-case
// ASCII letters and digits with at least one underscore ("space_matiinalarm"). An entry whose
// translation is blank counts as missing: it would show nothing.
//
// The report passes when every file builds, the registry's configuration passes its check, every
// shipped table exists, and no table misses a reached text.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/resources.h"
#include "translator/translation_dictionary.h"
#include "translator/translation_language.h"

namespace engine {
class Engine;
}

namespace AdTranslator {

enum class Coverage {
  Translated,  // the table holds a translation
  Missing,     // the table needs it and lacks it
  Empty,       // the table holds it with a blank translation
  AsWritten,   // the source language's table does not need it: it reads as written
};

struct ReportedText {
  std::string file;                // "scenes/menu.json"
  std::string object;              // the scene object's path
  std::string component;           // the component's type name
  std::string tokenPath;           // the configuration's token path that reached it
  std::string text;                // as the data holds it
  std::string key;                 // the text trimmed: what the lookup looks for
  bool reached = false;            // a translator component sits on the object
  std::vector<Coverage> coverage;  // one per table of TranslationReport::tables, in order
};

struct TableCoverage {
  const TranslationLanguage* language = nullptr;
  bool found = false;  // the resource folder holds the table
  std::size_t entries = 0;
  std::vector<std::string> missing;  // keys of reached texts it lacks, first seen first, once each
  std::vector<std::string> empty;    // keys of reached texts it holds with a blank translation
};

struct TranslationReport {
  std::string resources;              // the folder's root
  std::vector<std::string> files;     // every scene and template looked at
  std::vector<ReportedText> texts;    // in file order, then object order, then the pass's order
  std::vector<TableCoverage> tables;  // one per shipped language
  std::vector<std::string> problems;  // what keeps the report from passing, besides missing texts

  std::size_t missingCount() const;
  bool passed() const { return problems.empty() && missingCount() == 0; }
};

// Builds every scene and template of `resources` into throwaway scenes of `engine` (nothing
// goes live) and reports their texts against every shipped table.
TranslationReport BuildTranslationReport(engine::Engine& engine,
                                         const engine::Resources& resources);

// The report as text: texts per file with each table's state, the texts no translator reaches,
// then, per table, the missing texts as table lines (key and a comma) ready to paste and fill in,
// and the keys whose line is there with an empty translation.
void PrintTranslationReport(const TranslationReport& report, std::ostream& out);

bool IsTranslationKey(std::string_view text);
// What `language`'s table (`dictionary`) holds for the trimmed text `key`.
Coverage CoverageOf(const TranslationDictionary& dictionary, const TranslationLanguage& language,
                    std::string_view key);

}  // namespace AdTranslator
