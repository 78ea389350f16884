/*
 * Stores the player's language choice and keeps the label and the note in step with it. Next works
 * out a code and passes it to Choose, which checks it, writes it to the settings and calls Show.
 * Show reads the choice back through Chosen, so the write has to come first.
 */
#include "translator/language/language_choice.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "translator/translator_manager.h"

namespace AdTranslator {

const TranslationLanguage& LanguageChoice::Chosen() const {
  return StoredLanguage(engine().settings());
}

void LanguageChoice::Choose(std::string code) {
  const TranslationLanguage* language = FindLanguage(code);
  if (!language) {
    engine::log::error(describe() + ": \"" + code + "\" is no language of the game (" +
                       LanguageCodes() + ")");
    return;
  }
  engine().settings().setString(std::string(LanguageKey), std::string(language->code));
  engine::log::info("language: " + std::string(language->name) +
                    " chosen; it applies at the next start");
  Show();
}

void LanguageChoice::Next() {
  const auto languages = Languages();
  const TranslationLanguage& chosen = Chosen();
  // Finds the chosen entry by address, not by comparing codes.
  std::size_t i = 0;
  while (i < languages.size() && &languages[i] != &chosen) ++i;
  // With two languages and the second one chosen, i is 1 and (1 + 1) % 2 gives 0, the first again.
  // The modulo needs at least one language.
  Choose(std::string(languages[(i + 1) % languages.size()].code));
}

void LanguageChoice::Show() {
  const TranslationLanguage& chosen = Chosen();
  if (engine::ui::TextGraphic* label = chosenLabel.get()) label->text(std::string(chosen.name));
  if (engine::SceneObject* shown = note.get())
    shown->setActive(&chosen != &TranslatorManager::Language());
}

namespace {
const bool registered = [] {
  engine::reflect::Class<LanguageChoice>("LanguageChoice")
      .base<engine::Behaviour>()
      .field("chosenLabel", &LanguageChoice::chosenLabel)
      .field("note", &LanguageChoice::note)
      .method("Choose", &LanguageChoice::Choose)
      .method("Next", &LanguageChoice::Next);
  return true;
}();
}  // namespace

}  // namespace AdTranslator
