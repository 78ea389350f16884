// The language chooser of the settings screen. Its buttons call Choose with a language's code
// ("en", "id") or Next; the choice goes to the settings store (key "bahasa") and applies at the
// next start, because the translation table is loaded once per launch. While the stored choice
// differs from the language this launch runs in, `note` is shown (a label saying that the change
// applies at the next start; its text is scene data like any other).
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/ui/text_graphic.h"
#include "translator/translation_language.h"

namespace AdTranslator {

class LanguageChoice : public engine::Behaviour {
 public:
  engine::Handle<engine::ui::TextGraphic>
      chosenLabel;                           // shows the chosen language's name; optional
  engine::Handle<engine::SceneObject> note;  // the next-start note; optional

  // Stores the language with this code as the choice. A code that names no language is logged
  // as an error and changes nothing.
  void Choose(std::string code);
  // Chooses the language after the chosen one, in the shipped order, wrapping round.
  void Next();
  // The stored choice (the default language when none is stored).
  const TranslationLanguage& Chosen() const;

 protected:
  void onEnable() override { Show(); }

 private:
  void Show();
};

}  // namespace AdTranslator
