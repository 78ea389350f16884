/*
 * Plays a dialog and then waits for the player to get up. onFirstFrame starts the dialog and
 * subscribes bangun to its end; bangun merely sets `bangunnn`, and onFrame does the rest while
 * that flag is set, clearing it on the key press so that the swap happens once.
 */
#include "game/story/cumamimpi.h"

#include "engine/core/log.h"
#include "game/dialog/dmanagerkeren.h"
#include "game/dialog/trigerteks.h"
#include "game/story/StoryInput.h"
#include "translator/translator.h"

void cumamimpi::onFirstFrame() {
  if (dmanagerkeren* dialog = links_(dialg, "dialg")) {
    dialog->mulaidialg();
    links_.afterDialog(*dialog, [this] { bangun(); });
  }
}

void cumamimpi::bangun() {
  engine::log::info("liat jam!");
  bangunnn = true;
}

void cumamimpi::onFrame() {
  if (!bangunnn) return;
  // Comes before the key is read, so in the frame of the press the prompt is still refreshed first
  // and hidden further down.
  links_.prompt(teksss, "teksss", textString);
  if (!StoryInput::spacePerformed()) return;
  // Has to be cleared along with the prompt: while it is set, the next frame would show the text
  // again and undo the hiding.
  bangunnn = false;
  if (trigerteks* prompt = links_(teksss, "teksss")) prompt->teksmuncul = false;
  links_.hide(playertidur, "playertidur");
  links_.show(player, "player");
  links_.show(senterr, "senterr");
  links_.show(trigerhp, "trigerhp");
}

namespace {
const bool registered = [] {
  // Its first frame starts the dialog, whose first line is read then: after the scene's
  // translators have put the lines of their objects into the player's language.
  engine::reflect::Class<cumamimpi>("cumamimpi")
      .base<engine::Behaviour>()
      .executionOrder(AdTranslator::Translator::ExecutionOrder + 1)
      .requiredField("dialg", &cumamimpi::dialg)
      .requiredField("senterr", &cumamimpi::senterr)
      .requiredField("player", &cumamimpi::player)
      .requiredField("playertidur", &cumamimpi::playertidur)
      .requiredField("trigerhp", &cumamimpi::trigerhp)
      .field("bangunnn", &cumamimpi::bangunnn)
      .requiredField("teksss", &cumamimpi::teksss)
      .field("textString", &cumamimpi::textString)
      .method("bangun", &cumamimpi::bangun);
  return true;
}();
}  // namespace
