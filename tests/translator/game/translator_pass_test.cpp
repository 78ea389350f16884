// The registry's configured list against the game's types, and the translator component on a
// scene: what one pass replaces, what it leaves, when it runs, and that it runs once.
#include <gtest/gtest.h>

#include "engine/ui/label.h"
#include "engine/ui/rich_label.h"
#include "game/dialog/dmanagerkeren.h"
#include "tests/translator/game/translation_world.h"
#include "translator/translator.h"
#include "translator/translator_manager.h"
#include "translator/translator_utils.h"

namespace {

using AdTranslator::Translator;
using AdTranslator::TranslatorManager;
using translatortest::TranslationWorld;

std::string labelText(TranslationWorld& w, const std::string& path) {
  return w.component<engine::ui::TextGraphic>(path).text();
}

TEST(TranslatorConfiguration, IsTheElevenRowsInOrderAgainstTheGameTypes) {
  const auto& rows = TranslatorManager::Config().Type2TokenPath();
  const std::vector<std::pair<std::string, std::string>> expected{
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
  };
  ASSERT_EQ(rows.size(), expected.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    ASSERT_NE(rows[i].first, nullptr) << "row " << i + 1;
    EXPECT_EQ(rows[i].first->name(), expected[i].first) << "row " << i + 1;
    EXPECT_EQ(rows[i].second.value_or(""), expected[i].second) << "row " << i + 1;
  }
  EXPECT_EQ(rows[0].first, &engine::reflect::typeOf<engine::ui::Label>());
  EXPECT_EQ(rows[1].first, &engine::reflect::typeOf<engine::ui::RichLabel>());
  EXPECT_EQ(rows[10].first, &engine::reflect::typeOf<dmanagerkeren>());
}

struct PassCase {
  const char* path;
  const char* after;  // after the scene's first frame
};

TEST(TranslatorPass, TheFirstFrameReplacesTheObjectsOwnTextsAndRemovesTheComponent) {
  // The scene data's texts are in the fixture's scenes/translate.json.
  const PassCase cases[] = {
      {"Spaced", "  xyz"},              // "  abc": plain spaces kept around the translation
      {"Untranslated", "tanpa entri"},  // "  tanpa entri\t": no entry, so trimmed
      {"Parent", "xyz"},                // "abc"
      {"Parent/Child", "abc"},          // "abc": a child has no translator of its own
      {"Disabled", "xyz"},              // "abc" on a disabled label, translated too
      {"Emptied", "  "},                // " kosong ": an empty translation, spaces kept
      {"Bare", "Siapa itu?"},           // no translator on the object
  };
  TranslationWorld w;
  w.start();  // the scene's first frame: it loads, then first-frame work runs
  for (const PassCase& c : cases) EXPECT_EQ(labelText(w, c.path), c.after) << c.path;
  w.frame();
  // Removed at the end of the frame of its pass: no object keeps a translator.
  for (const char* path :
       {"Spaced", "Untranslated", "Parent", "Disabled", "Emptied", "Alarm", "Door", "Dialogs"})
    EXPECT_EQ(w.object(path).getComponent<Translator>(), nullptr) << path;

  // Once per life: a text written afterwards stays as written.
  w.component<engine::ui::RichLabel>("Spaced").text("abc");
  w.frame(3);
  EXPECT_EQ(labelText(w, "Spaced"), "abc");
}

TEST(TranslatorPass, ReachesPromptsStoryTextsAndBothAlarmTexts) {
  TranslationWorld w;
  w.start();
  w.frame();
  const engine::reflect::Value alarm = engine::reflect::Value::ref(w.object("Alarm").getComponent(
      *engine::reflect::Registry::instance().findByName("matiinalarm")));
  EXPECT_EQ(*alarm.type()->instanceMember("textString").read(alarm).text(),
            "Press Space to switch off the alarm");
  EXPECT_EQ(*alarm.type()->instanceMember("textString2").read(alarm).text(),
            "Press F to sleep again");
  EXPECT_EQ(w.component<interak>("Door").promptMasage, " Open the door ");
}

TEST(TranslatorPass, ReachesTheTextOfEveryStoryComponentOfTheConfiguration) {
  const std::pair<const char*, const char*> cases[] = {
      {"Mimpi", "Press Space to get up"},      {"Makan", "Press Space to sit down"},
      {"Tidur", "Press Space to sit down"},    {"Jam", "Press Space to go back"},
      {"Notice", "Press any key to continue"},
  };
  TranslationWorld w;
  w.start("rows");
  for (const auto& [path, expected] : cases) {
    engine::Component* story = w.object(path).components().back().get();
    const engine::reflect::Value value = engine::reflect::Value::ref(story);
    EXPECT_EQ(*value.type()->instanceMember("textString").read(value).text(), expected) << path;
  }
}

TEST(TranslatorPass, RunsAfterTheFirstFrameWorkOfDefaultOrderComponents) {
  TranslationWorld w;
  w.start();
  w.frame();
  EXPECT_EQ(w.component<translatortest::firstFrameReader>("Reader").seen, "abc");
  EXPECT_EQ(labelText(w, "Reader"), "xyz");
  EXPECT_EQ(engine::reflect::typeOf<Translator>().executionOrder(), 100000000);
}

TEST(TranslatorPass, ADialogStartedLaterTypesItsTranslatedLines) {
  TranslationWorld w;
  w.start();
  w.frame(5);
  auto& dialog = w.component<dmanagerkeren>("Dialogs");
  // The lines are translated in place, in the records the manager reads.
  EXPECT_EQ(dialog.localizedDialogs[0].localized, "Who's there?");
  EXPECT_EQ(dialog.localizedDialogs[1].localized, " What time is it? ");

  dialog.mulaidialg();
  // Every text the label shows while a line is typed is a beginning of the translated line.
  std::string previous;
  for (const std::string line : {"Who's there?", " What time is it? "}) {
    bool typed = false;
    for (int f = 0; f < 5000 && !typed; ++f) {
      w.frame();
      const std::string now = labelText(w, "DialogText");
      typed = now == line;
      if (now != previous) {
        ASSERT_EQ(line.rfind(now, 0), 0u) << "\"" << now << "\" while typing \"" << line << "\"";
      }
    }
    ASSERT_TRUE(typed) << line;
    previous = line;
    w.frame(10);  // the last character's wait; a press before the line is done is not kept
    w.devices.mouseDown(engine::input::MouseButton::Left);
    w.frame();
    w.devices.mouseUp(engine::input::MouseButton::Left);
  }
  w.frame(3);
  EXPECT_FALSE(dialog.dialoglgimulai);
}

TEST(TranslatorPass, AnObjectMadeLaterFromATemplateIsTranslatedOnItsOwnFirstFrame) {
  TranslationWorld w;
  w.start();
  w.frame(3);
  engine::SceneObject* note = w.engine.instantiate("Note");
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->getComponent<engine::ui::RichLabel>()->text(), "Siapa itu?");
  w.frame();
  EXPECT_EQ(note->getComponent<engine::ui::RichLabel>()->text(), "Who's there?");
  EXPECT_EQ(w.object("Note/Line").getComponent<engine::ui::RichLabel>()->text(), "abc");
}

TEST(TranslatorPass, AnObjectActivatedLaterIsTranslatedWhenItFirstRuns) {
  TranslationWorld w;
  w.start();
  w.frame(3);
  EXPECT_EQ(labelText(w, "Later"), "abc");  // inactive in the scene data
  w.object("Later").setActive(true);
  w.frame();
  EXPECT_EQ(labelText(w, "Later"), "xyz");
}

TEST(TranslatorPass, AMissingObjectOrOneBeingDestroyedIsLeftAlone) {
  TranslationWorld w;
  w.start();
  engine::SceneObject& bare = w.object("Bare");
  bare.destroy();
  AdTranslator::TranslatorUtils::Translate(&bare);
  EXPECT_EQ(labelText(w, "Bare"), "Siapa itu?");
  AdTranslator::TranslatorUtils::Translate(engine::Handle<engine::SceneObject>());
}

TEST(TranslatorComponent, AnObjectTakesOnlyOne) {
  TranslationWorld w;
  w.start();
  engine::SceneObject& bare = w.object("Bare");
  ASSERT_NE(bare.addComponent<Translator>(), nullptr);
  std::string error;
  EXPECT_EQ(bare.addComponent(engine::reflect::typeOf<Translator>(), &error), nullptr);
  EXPECT_NE(error.find("at most one Translator"), std::string::npos) << error;
  w.frame();
  EXPECT_EQ(labelText(w, "Bare"), "Who's there?");
}

}  // namespace
