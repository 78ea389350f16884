// The settings screen's language chooser: the choice goes to the settings store, the note shows
// while the choice differs from the running language, and a code that names no language is
// refused.
#include "translator/language/language_choice.h"

#include <gtest/gtest.h>

#include "engine/core/persistent_call.h"
#include "engine/ui/label.h"
#include "tests/translator/game/translation_world.h"
#include "translator/translator_manager.h"

namespace {

using AdTranslator::LanguageChoice;
using translatortest::TranslationWorld;

struct ChooserWorld : TranslationWorld {
  LanguageChoice* chooser = nullptr;
  engine::ui::Label* chosen = nullptr;
  engine::SceneObject* note = nullptr;

  // The launch runs in `running` (the store's choice at start-up); the chooser sits on a panel
  // made afterwards.
  explicit ChooserWorld(const std::string& running) {
    engine.settings().setString("bahasa", running);
    start();
    engine::SceneObject& panel = engine.activeScene()->createObject("Pengaturannn");
    chosen = engine.activeScene()
                 ->createObject("Bahasa", &panel.transform())
                 .addComponent<engine::ui::Label>();
    note = &engine.activeScene()->createObject("Catatan", &panel.transform());
    note->setActive(false);
    panel.setActive(false);
    chooser = panel.addComponent<LanguageChoice>();
    chooser->chosenLabel = chosen;
    chooser->note = note;
    panel.setActive(true);
  }
  std::string stored() { return engine.settings().getString("bahasa"); }
};

TEST(LanguageChoice, StoresTheChoiceAndShowsTheNoteUntilItMatchesTheRunningLanguage) {
  ChooserWorld w("en");
  EXPECT_EQ(w.chosen->text(), "English");
  EXPECT_FALSE(w.note->activeSelf());

  engine::log::Capture log;
  w.chooser->Choose("id");
  EXPECT_EQ(w.stored(), "id");
  EXPECT_EQ(w.chosen->text(), "Bahasa Indonesia");
  EXPECT_TRUE(w.note->activeSelf());
  EXPECT_TRUE(log.contains("language: Bahasa Indonesia chosen; it applies at the next start"));
  // The running language does not change: the table is loaded once per launch.
  EXPECT_EQ(AdTranslator::TranslatorManager::Language().code, "en");

  w.chooser->Choose("en");
  EXPECT_EQ(w.stored(), "en");
  EXPECT_FALSE(w.note->activeSelf());
}

TEST(LanguageChoice, NextGoesRoundTheLanguages) {
  ChooserWorld w("id");
  EXPECT_EQ(w.chosen->text(), "Bahasa Indonesia");
  w.chooser->Next();
  EXPECT_EQ(w.stored(), "en");
  EXPECT_TRUE(w.note->activeSelf());
  w.chooser->Next();
  EXPECT_EQ(w.stored(), "id");
  EXPECT_FALSE(w.note->activeSelf());
}

TEST(LanguageChoice, AnUnknownCodeIsRefusedAndChangesNothing) {
  ChooserWorld w("en");
  engine::log::Capture log;
  w.chooser->Choose("fr");
  EXPECT_EQ(w.stored(), "en");
  EXPECT_EQ(w.chosen->text(), "English");
  EXPECT_TRUE(
      log.contains("Pengaturannn (LanguageChoice): \"fr\" is no language of the game (en, id)"));
}

TEST(LanguageChoice, AButtonsCallWithTheCodeAsArgumentChooses) {
  ChooserWorld w("en");
  engine::PersistentCall call;
  call.target = &w.chooser->object();
  call.component = "LanguageChoice";
  call.operation = "Choose";
  call.argument = engine::reflect::Value::of("id");
  ASSERT_TRUE(call.invoke());
  EXPECT_EQ(w.stored(), "id");
}

}  // namespace
