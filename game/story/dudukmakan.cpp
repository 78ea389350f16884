#include "game/story/dudukmakan.h"

#include "game/dialog/trigerteks.h"
#include "game/flow/transisi.h"
#include "game/story/StoryInput.h"

namespace {
constexpr const char* playerTag = "Player";
}

void dudukmakan::onTriggerEnter(engine::Component& other) {
  if (!other.object().hasTag(playerTag)) return;
  bisaduduk = true;
  if (trigerteks* prompt = links_(tekss, "tekss")) prompt->setkata(textString);
}

void dudukmakan::onTriggerLeave(engine::Component& other) {
  if (!other.object().hasTag(playerTag)) return;
  bisaduduk = false;
  if (trigerteks* prompt = links_(tekss, "tekss")) prompt->teksmuncul = false;
}

void dudukmakan::onFrame() {
  if (!bisaduduk || !StoryInput::spacePerformed()) return;
  if (trigerteks* prompt = links_(tekss, "tekss")) prompt->teksmuncul = false;
  if (transisi* fade = links_(trans, "trans")) fade->fadein = true;
  invokeLater("duduk", 6);
}

void dudukmakan::duduk() {
  links_.hide(snter, "snter");
  links_.hide(player, "player");
  links_.show(playerduduk, "playerduduk");
  if (transisi* fade = links_(trans, "trans")) fade->fadeout = true;
  links_.show(marker, "marker");
  links_.show(trigermakan, "trigermakan");
}

namespace {
const bool registered = [] {
  engine::reflect::Class<dudukmakan>("dudukmakan")
      .base<engine::Behaviour>()
      .field("snter", &dudukmakan::snter).required()
      .field("player", &dudukmakan::player).required()
      .field("playerduduk", &dudukmakan::playerduduk).required()
      .field("bisaduduk", &dudukmakan::bisaduduk)
      .field("tekss", &dudukmakan::tekss).required()
      .field("trans", &dudukmakan::trans).required()
      .field("trigermakan", &dudukmakan::trigermakan).required()
      .field("marker", &dudukmakan::marker).required()
      .field("textString", &dudukmakan::textString)
      .method("duduk", &dudukmakan::duduk);
  return true;
}();
}  // namespace
