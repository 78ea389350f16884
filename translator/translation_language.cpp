/*
 * Keeps the constant list of shipped languages and resolves a stored code to one of its rows.
 * Callers get pointers and references into that list, so they stay valid for the whole run and
 * nobody owns them. Row order matters, since the first row is the default.
 */
#include "translator/translation_language.h"

#include <array>

#include "engine/core/log.h"
#include "engine/core/settings.h"

namespace AdTranslator {
namespace {

// The English table is the text resource "translation" (TranslatorManager::FilePath).
constexpr std::array<TranslationLanguage, 2> languages{{
    {"en", "English", "translation", false},
    {"id", "Bahasa Indonesia", "translation_id", true},
}};

}  // namespace

std::span<const TranslationLanguage> Languages() { return languages; }

const TranslationLanguage& DefaultLanguage() { return languages.front(); }

const TranslationLanguage* FindLanguage(std::string_view code) {
  // Codes are compared byte for byte: a stored "EN" finds nothing and so ends at the default.
  for (const TranslationLanguage& language : languages)
    if (language.code == code) return &language;
  return nullptr;
}

std::string LanguageCodes() {
  std::string codes;
  for (const TranslationLanguage& language : languages) {
    // The separator precedes each code but the first, giving "en, id" without a trailing comma.
    if (!codes.empty()) codes += ", ";
    codes += language.code;
  }
  return codes;
}

const TranslationLanguage& StoredLanguage(const engine::Settings& settings) {
  const std::string key(LanguageKey);
  if (!settings.hasKey(key)) return DefaultLanguage();
  const std::string code = settings.getString(key);
  if (const TranslationLanguage* language = FindLanguage(code)) return *language;
  engine::log::warning("settings: \"" + key + "\" holds \"" + code +
                       "\", which is no language of the game (" + LanguageCodes() + "); " +
                       std::string(DefaultLanguage().name) + " is used");
  return DefaultLanguage();
}

}  // namespace AdTranslator
