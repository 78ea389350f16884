/*
 * Lets the player sit down at the table through a darkened screen. The trigger callbacks keep
 * `bisaduduk` in step with the player's presence, onFrame acts on the key while it is set, and
 * duduk makes the actual change after a delay.
 */
#include "game/story/dudukmakan.h"

#include "game/dialog/trigerteks.h"
#include "game/flow/transisi.h"
#include "game/story/StoryInput.h"

namespace {
constexpr const char* playerTag = "Player";
}

void dudukmakan::onTriggerEnter(engine::Component& other) {
  // Other colliders may cross the zone; without the tag test they would switch the offer on or, in
  // onTriggerLeave, off.
  if (!other.object().hasTag(playerTag)) return;
  bisaduduk = true;
  links_.prompt(tekss, "tekss", textString);
}

void dudukmakan::onTriggerLeave(engine::Component& other) {
  // Leaving withdraws the offer and nothing more: a duduk that is already scheduled is not
  // cancelled here.
  if (!other.object().hasTag(playerTag)) return;
  bisaduduk = false;
  if (trigerteks* prompt = links_(tekss, "tekss")) prompt->teksmuncul = false;
}

void dudukmakan::onFrame() {
  if (!bisaduduk || !StoryInput::spacePerformed()) return;
  if (trigerteks* prompt = links_(tekss, "tekss")) prompt->teksmuncul = false;
  if (transisi* fade = links_(trans, "trans")) fade->fadein = true;
  // The rigs are left alone until the delay is over, which gives the screen time to darken before
  // the view changes.
  invokeLater("duduk", 6);
}

void dudukmakan::duduk() {
  links_.hide(snter, "snter");
  links_.hide(player, "player");
  links_.show(playerduduk, "playerduduk");
  // Set after the rigs have been swapped, so the screen starts to clear on the seated view.
  if (transisi* fade = links_(trans, "trans")) fade->fadeout = true;
  links_.show(marker, "marker");
  links_.show(trigermakan, "trigermakan");
}

namespace {
const bool registered = [] {
  engine::reflect::Class<dudukmakan>("dudukmakan")
      .base<engine::Behaviour>()
      .requiredField("snter", &dudukmakan::snter)
      .requiredField("player", &dudukmakan::player)
      .requiredField("playerduduk", &dudukmakan::playerduduk)
      .field("bisaduduk", &dudukmakan::bisaduduk)
      .requiredField("tekss", &dudukmakan::tekss)
      .requiredField("trans", &dudukmakan::trans)
      .requiredField("trigermakan", &dudukmakan::trigermakan)
      .requiredField("marker", &dudukmakan::marker)
      .field("textString", &dudukmakan::textString)
      .method("duduk", &dudukmakan::duduk);
  return true;
}();
}  // namespace
