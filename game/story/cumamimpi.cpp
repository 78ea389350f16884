#include "game/story/cumamimpi.h"

#include "engine/core/log.h"
#include "game/dialog/dmanagerkeren.h"
#include "game/dialog/trigerteks.h"
#include "game/story/StoryInput.h"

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
  trigerteks* prompt = links_(teksss, "teksss");
  if (prompt) prompt->setkata(textString);
  if (!StoryInput::spacePerformed()) return;
  bangunnn = false;
  if (prompt) prompt->teksmuncul = false;
  links_.hide(playertidur, "playertidur");
  links_.show(player, "player");
  links_.show(senterr, "senterr");
  links_.show(trigerhp, "trigerhp");
}

namespace {
const bool registered = [] {
  engine::reflect::Class<cumamimpi>("cumamimpi")
      .base<engine::Behaviour>()
      .field("dialg", &cumamimpi::dialg).required()
      .field("senterr", &cumamimpi::senterr).required()
      .field("player", &cumamimpi::player).required()
      .field("playertidur", &cumamimpi::playertidur).required()
      .field("trigerhp", &cumamimpi::trigerhp).required()
      .field("bangunnn", &cumamimpi::bangunnn)
      .field("teksss", &cumamimpi::teksss).required()
      .field("textString", &cumamimpi::textString)
      .method("bangun", &cumamimpi::bangun);
  return true;
}();
}  // namespace
