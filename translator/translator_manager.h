// The translation registry: the dictionary of the launch's translation table, and the
// configuration that says which text members of which component types scene translation
// replaces. The one place where a text is translated is its lookup, GetString.
//
// Start-up: the hook "TranslatorManager.Init" runs when the engine starts, before the first scene
// loads. It loads the table of the chosen language (see translation_language.h) from the
// resource folder, first line of a key winning, and translates the static members that carry the
// translate mark. Each engine start loads the table anew (tests and tools start several engines
// in one process); a game starts one engine, so a language chosen while it runs applies at the
// next start. Without a table the game runs on untranslated, with a warning in the log: every
// lookup gives its text back, trimmed.
//
// Set-up: the first use of the registry builds the configured list (types found in the member
// model by name) and checks it (TranslatorConfig). If a check fails, the registry stays
// unusable for the whole run: that use and every later one throws TranslatorUnavailable with
// the check's message, and nothing is translated.
//
// Main thread only.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "translator/translation_language.h"
#include "translator/translator_config.h"

namespace engine {
class Engine;
}

namespace AdTranslator {

// The registry could not be set up; what() is the failed check's message.
class TranslatorUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TranslatorManager {
 public:
  // The token of a token path that stands for each element of a collection.
  static constexpr std::string_view IterToken = "[Iter]";
  // The English table's text resource; other languages' tables sit beside it.
  static constexpr std::string_view FilePath = "translation";

  TranslatorManager() = delete;

  // The checked configuration. Throws TranslatorUnavailable when set-up failed.
  static const TranslatorConfig& Config();

  // The language whose table the last start-up loaded (the default before any start-up).
  static const TranslationLanguage& Language();
  // Makes the next start-ups load `language` whatever the settings store holds (the command
  // line's choice for this launch); nullptr gives the choice back to the store.
  static void LanguageForThisLaunch(const TranslationLanguage* language);

 private:
  friend class TranslatorUtils;

  static void Init(engine::Engine& engine);
  static void InjectStaticTranslation();
  // The text's translation under the rules of TranslationDictionary::translate.
  // Throws TranslatorUnavailable when set-up failed.
  static std::optional<std::string> GetString(const std::optional<std::string>& source);

  friend struct TranslatorManagerRegistration;
};

}  // namespace AdTranslator
