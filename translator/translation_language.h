// The languages the game ships a translation table for, and which one a launch loads.
//
// The game's texts are written in Indonesian; the tables map them (and the translation keys that
// stand in some texts' place, such as "space_matiinalarm") to what a player of each language
// reads. The choice is stored in the settings store under LanguageKey as the language's code; the
// command line may override it for one launch. The table is loaded once per launch, so a choice
// made while playing takes effect at the next start.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace engine {
class Settings;
}

namespace AdTranslator {

struct TranslationLanguage {
  std::string_view code;   // "en", "id": the settings store's value and the command line's
  std::string_view name;   // the language's name in that language, for the settings screen
  std::string_view table;  // the text resource of its table in the resource folder
  // The language the game's texts are written in: its table needs entries only for the
  // translation keys, since every other text already reads as written.
  bool source = false;
};

// The settings store's key for the chosen language's code.
inline constexpr std::string_view LanguageKey = "bahasa";

// Every shipped language, the default (English) first.
std::span<const TranslationLanguage> Languages();
const TranslationLanguage& DefaultLanguage();
// The language with that code, or nullptr.
const TranslationLanguage* FindLanguage(std::string_view code);
// "en, id": the codes, for messages.
std::string LanguageCodes();

// The language stored in the settings store; the default when none is stored. A stored code
// that names no language is logged as a warning and gives the default.
const TranslationLanguage& StoredLanguage(const engine::Settings& settings);

}  // namespace AdTranslator
