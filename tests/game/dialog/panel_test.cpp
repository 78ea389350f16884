// The prompt label and the dialog panel of the fixture scene: each mirrors its flag on the
// label's or panel's scene object, one frame at a time.
#include <gtest/gtest.h>

#include "engine/ui/rich_label.h"
#include "game/dialog/bahasamanage.h"
#include "game/dialog/dUIManager.h"
#include "game/dialog/trigerteks.h"
#include "tests/game/game_world.h"

namespace {

using gametest::GameWorld;

// setkata writes the text and the flag within the call, while the object's active state follows
// only on the component's next frame. That is why the label's text is checked before the frame and
// its visibility after it.
TEST(PromptLabel, SetkataShowsTheTextAndANewPromptReplacesIt) {
  GameWorld w;
  w.load("dialog");
  auto& prompt = w.component<trigerteks>("Canvas/Prompt");
  auto& text = w.object("Canvas/Prompt/Text");
  auto& label = w.component<engine::ui::RichLabel>("Canvas/Prompt/Text");
  ASSERT_FALSE(text.activeSelf());

  prompt.setkata("pencet space untuk duduk");
  EXPECT_TRUE(prompt.teksmuncul);
  EXPECT_EQ(label.text(), "pencet space untuk duduk");  // as given, not looked up
  w.frame();
  EXPECT_TRUE(text.activeSelf());

  // This call finds the flag already true, so the prompt is replaced without being hidden in
  // between; text() returns the tags as they were given.
  prompt.setkata("<b>F</b> untuk tidur");
  w.frame();
  EXPECT_EQ(label.text(), "<b>F</b> untuk tidur");
  EXPECT_TRUE(text.activeSelf());
}

TEST(PromptLabel, ClearingTheFlagHidesTheLabelNextFrameAndKeepsItsText) {
  GameWorld w;
  w.load("dialog");
  auto& prompt = w.component<trigerteks>("Canvas/Prompt");
  auto& text = w.object("Canvas/Prompt/Text");
  auto& label = w.component<engine::ui::RichLabel>("Canvas/Prompt/Text");
  prompt.setkata("pencet space");
  w.frame();
  prompt.teksmuncul = false;
  EXPECT_TRUE(text.activeSelf());  // until the label component's next frame
  w.frame();
  EXPECT_FALSE(text.activeSelf());
  EXPECT_EQ(label.text(), "pencet space");
  // Only the flag is raised, without another setkata, so the old text coming back shows that
  // hiding never cleared it.
  prompt.teksmuncul = true;
  w.frame();
  EXPECT_TRUE(text.activeSelf());
  EXPECT_EQ(label.text(), "pencet space");
}

TEST(PromptLabel, TheFlagWinsOverWhoeverElseShowsTheLabel) {
  GameWorld w;
  w.load("dialog");
  auto& text = w.object("Canvas/Prompt/Text");
  // No prompt was set, so the next frame undoes this direct activation. Code that wants the label
  // visible has to go through teksmuncul.
  text.setActive(true);
  w.frame();
  EXPECT_FALSE(text.activeSelf());
}

TEST(DialogPanel, ThePanelFollowsUIaktifOneFrameAtATime) {
  GameWorld w;
  w.load("dialog");
  auto& manager = w.component<dUIManager>("Canvas/Dialog");
  auto& panel = w.object("Canvas/Dialog/Panel");
  ASSERT_FALSE(panel.activeSelf());
  // The order covers holding as well as switching: on, still on, off, on, off, still off.
  const bool rows[] = {true, true, false, true, false, false};
  for (bool on : rows) {
    manager.UIaktif = on;
    w.frame();
    EXPECT_EQ(panel.activeSelf(), on);
  }
}

TEST(DialogPanel, ThePanelReferenceIsPrivateYetFilledByTheSceneData) {
  // Access comes from the reflected type and needs no scene; the world loaded below then shows the
  // panel reacting through that private reference.
  const auto& type = engine::reflect::typeOf<dUIManager>();
  EXPECT_EQ(type.instanceMember("dUI").access(), engine::reflect::Access::Private);
  EXPECT_EQ(type.instanceMember("UIaktif").access(), engine::reflect::Access::Public);

  GameWorld w;
  w.load("dialog");
  auto& manager = w.component<dUIManager>("Canvas/Dialog");
  manager.UIaktif = true;
  w.frame();
  EXPECT_TRUE(w.object("Canvas/Dialog/Panel").activeSelf());
}

TEST(LanguageMarker, ASceneMayCarryItAndItHasNoMembers) {
  const auto& type = engine::reflect::typeOf<bahasamanage>();
  EXPECT_EQ(type.name(), "bahasamanage");
  EXPECT_TRUE(type.declaredMembers().empty());
}

}  // namespace
