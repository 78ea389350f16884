/*
 * Holds the run's one configuration and dictionary, and serves lookups from them. The startup hook
 * runs Init, which picks a language, loads its table and then rewrites the marked static members;
 * GetString reads the same dictionary. A launch override must be set before Init, which reads it
 * once per call.
 */
#include "translator/translator_manager.h"

#include <array>
#include <exception>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/reflect/reflect.h"
#include "translator/translate_attribute.h"
#include "translator/translation_dictionary.h"
#include "translator/translator_utils.h"

namespace AdTranslator {
namespace {

// The configured list, in the order in which scene translation applies it. The types are found
// in the member model by their registered names: the game's types live in libraries that build
// on this one. "interak" is the base of every interactable, so each derived one matches.
constexpr std::array<std::pair<std::string_view, std::string_view>, 11> configuredRows{{
    {"Label", "text"},
    {"RichLabel", "text"},
    {"interak", "promptMasage"},
    {"cumamimpi", "textString"},
    {"dudukmakan", "textString"},
    {"duduktidur", "textString"},
    {"liatjampirun", "textString"},
    {"matiinalarm", "textString"},
    {"matiinalarm", "textString2"},
    {"pringatan", "textString"},
    {"dmanagerkeren", "localizedDialogs.[Iter].localized"},
}};

// Either `config` holds a checked configuration or `error` says why there is none. The dictionary
// stays empty until Init fills it.
struct State {
  std::optional<TranslatorConfig> config;
  std::string error;  // the failed check's message when `config` is missing
  TranslationDictionary dictionary;
};

State setUp() {
  State state;
  std::vector<TranslatorConfig::Pair> pairs;
  std::string missing;
  for (const auto& [typeName, tokenPath] : configuredRows) {
    const engine::reflect::Type* type =
        engine::reflect::Registry::instance().findByName(std::string(typeName));
    // Searching with the quotes included matches whole names only, so the two "matiinalarm" rows
    // are reported once and a name inside a longer one still gets its own mention.
    if (!type && missing.find("\"" + std::string(typeName) + "\"") == std::string::npos)
      missing += (missing.empty() ? "\"" : ", \"") + std::string(typeName) + "\"";
    // An unknown type goes in as null, which makes the configuration check fail. One unregistered
    // name therefore turns off translation for all rows.
    pairs.emplace_back(type, std::string(tokenPath));
  }
  // The failure is kept rather than passed on: an exception leaving setUp would leave the static
  // in state() uninitialised, and the next use would run the set-up and log again.
  try {
    state.config.emplace(pairs);
  } catch (const std::exception& e) {
    state.error = e.what();
    engine::log::error(
        "TranslatorManager: the translation configuration failed its check: " + state.error +
        (missing.empty() ? std::string()
                         : " (the member model has no type named " + missing +
                               "; is the library that registers it linked?)") +
        ". Nothing will be translated in this run.");
  }
  return state;
}

// Set up on first use, once per run, success or not.
State& state() {
  static State instance = setUp();
  return instance;
}

State& usable() {
  State& s = state();
  if (!s.config) throw TranslatorUnavailable(s.error);
  return s;
}

const TranslationLanguage*& launchLanguage() {
  static const TranslationLanguage* chosen = nullptr;
  return chosen;
}

const TranslationLanguage*& loadedLanguage() {
  // Until Init has chosen a language, Language() reports the default one.
  static const TranslationLanguage* loaded = &DefaultLanguage();
  return loaded;
}

}  // namespace

const TranslatorConfig& TranslatorManager::Config() { return *usable().config; }

const TranslationLanguage& TranslatorManager::Language() { return *loadedLanguage(); }

void TranslatorManager::LanguageForThisLaunch(const TranslationLanguage* language) {
  launchLanguage() = language;
}

void TranslatorManager::Init(engine::Engine& engine) {
  // Comes first so that a failed configuration throws before the language or the dictionary is
  // touched.
  State& s = usable();
  const TranslationLanguage& language =
      launchLanguage() ? *launchLanguage() : StoredLanguage(engine.settings());
  // Set before the table is read, so Language() names the chosen language even when its table is
  // absent.
  loadedLanguage() = &language;
  // Without this, a repeated Init that finds no table would keep serving the previous table's
  // entries.
  s.dictionary.clear();
  std::optional<std::string> table = engine.resources().readText(std::string(language.table));
  if (!table) {
    // The game runs on: every lookup then gives its text back, trimmed.
    engine::log::warning("translation: no table \"" + std::string(language.table) + "\" (" +
                         std::string(language.name) + ") in the resource folder \"" +
                         engine.resources().root() + "\"; texts are shown as they stand");
    return;
  }
  s.dictionary = TranslationDictionary::FromTable(std::move(*table));
  engine::log::info("translation: " + std::to_string(s.dictionary.size()) + " texts from \"" +
                    std::string(language.table) + "\" (" + std::string(language.name) + ")");
  // Has to follow the dictionary's assignment, because it translates through GetString. When no
  // table was found, Init has already returned and the marked members keep their values.
  InjectStaticTranslation();
}

void TranslatorManager::InjectStaticTranslation() {
  for (const GSContainer& container : TranslatorUtils::PackAttribute()) {
    std::optional<std::string> text;
    if (container.TryGet(text)) container.SetValue(engine::reflect::Value::of(*GetString(text)));
  }
}

// With a failed configuration this throws even for a missing or blank text, since usable() runs
// before the lookup.
std::optional<std::string> TranslatorManager::GetString(const std::optional<std::string>& source) {
  return usable().dictionary.translate(source);
}

struct TranslatorManagerRegistration {
  static void Init(engine::Engine& engine) { TranslatorManager::Init(engine); }
};

namespace {
// Initialising this constant adds the hook, so Init is registered before anything calls into this
// code.
const bool registered = [] {
  engine::Engine::addStartupHook("TranslatorManager.Init", &TranslatorManagerRegistration::Init);
  return true;
}();
}  // namespace

}  // namespace AdTranslator
