/*
 * Takes the player from a ringing phone to standing up, each stage handing over to the next.
 * `interaksi` sets `meganghp`, `onFrame` acts on it until Space and starts `tidurlgi`, the dialog
 * begun there ends in `berdiri`, and that schedules `bukapint`. The screen is darkened and cleared
 * through the flags of one shared `transisi`.
 */
#include "game/story/matiinalarm.h"

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/ui/canvas_group.h"
#include "engine/visual/light.h"
#include "engine/visual/mesh_renderer.h"
#include "game/dialog/dmanagerkeren.h"
#include "game/dialog/trigerteks.h"
#include "game/flow/transisi.h"
#include "game/story/StoryInput.h"

void matiinalarm::interaksi() {
  if (dimatikan_) return;
  links_.hide(marker, "marker");
  meganghp = true;
}

void matiinalarm::onFrame() {
  if (!meganghp) return;
  engine::SceneObject* phone = links_(hp, "hp");
  engine::Transform* hand = links_(megangg, "megangg");
  if (phone && hand) {
    engine::Transform& held = phone->transform();
    // The parent is set only when it differs, while position and rotation are copied every held
    // frame.
    if (held.parent() != hand) held.setParent(hand);
    held.position(hand->position());
    held.rotation(hand->rotation());
  }
  links_.prompt(tekss, "tekss", textString);
  if (!StoryInput::spacePerformed()) return;
  // Taken down only after the key test, because the prompt is renewed above in every held frame
  // and would come straight back.
  if (trigerteks* prompt = links_(tekss, "tekss")) prompt->teksmuncul = false;
  // The phone may be null here; Space still ends the hold and the story goes on.
  if (phone) silence(*phone);
  // Two flags are needed: this one stops later clicks in `interaksi`, and clearing `meganghp`
  // stops the work in `onFrame`.
  dimatikan_ = true;
  startSequence(tidurlgi());
  meganghp = false;
}

// Switches components off rather than the object, so the phone stays active in the hand.
void matiinalarm::silence(engine::SceneObject& phone) {
  if (auto* sound = phone.getComponent<engine::audio::AudioSource>()) sound->enabled(false);
  if (auto* mesh = phone.getComponent<engine::MeshRenderer>()) mesh->enabled(false);
  const auto lights = phone.getComponentsInChildren<engine::Light>();
  // `front()` is undefined on an empty container, hence the test.
  if (!lights.empty()) lights.front()->enabled(false);
}

engine::Sequence matiinalarm::tidurlgi() {
  co_await engine::wait(3);
  links_.prompt(tekss, "tekss", textString2);
  engine::log::info("pencet f untuk tidur lgi");
  co_await engine::until([] { return StoryInput::fPerformed(); });
  if (trigerteks* prompt = links_(tekss, "tekss")) prompt->teksmuncul = false;
  if (transisi* fade = links_(trans, "trans")) fade->fadein = true;
  co_await engine::wait(4);
  links_.show(gedorgedor, "gedorgedor");
  if (dmanagerkeren* dialog = links_(dialg, "dialg")) {
    dialog->mulaidialg();
    links_.afterDialog(*dialog, [this] { berdiri(); });
  }
  if (transisi* fade = links_(trans, "trans")) {
    // The request is withdrawn along with the alpha; zeroing the alpha alone would leave `fadein`
    // set.
    fade->fadein = false;
    if (fade->canv) fade->canv->alpha(0);
  }
  object().setActive(false);
}

void matiinalarm::berdiri() {
  if (transisi* fade = links_(trans, "trans")) fade->fadein = true;
  // The method is named by a string, which must match the name registered below; the compiler does
  // not compare them.
  invokeLater("bukapint", 5);
}

void matiinalarm::bukapint() {
  links_.hide(playertidur, "playertidur");
  links_.show(player, "player");
  links_.show(senter, "senter");
  // Comes after the rigs are swapped, so the screen clears on the free player.
  if (transisi* fade = links_(trans, "trans")) fade->fadeout = true;
}

namespace {
const bool registered = [] {
  engine::reflect::Class<matiinalarm>("matiinalarm")
      .base<interak>()
      .requiredField("marker", &matiinalarm::marker)
      .requiredField("hp", &matiinalarm::hp)
      .requiredField("megangg", &matiinalarm::megangg)
      .field("meganghp", &matiinalarm::meganghp)
      .requiredField("tekss", &matiinalarm::tekss)
      .requiredField("trans", &matiinalarm::trans)
      .requiredField("gedorgedor", &matiinalarm::gedorgedor)
      .requiredField("dialg", &matiinalarm::dialg)
      .requiredField("senter", &matiinalarm::senter)
      .requiredField("playertidur", &matiinalarm::playertidur)
      .requiredField("player", &matiinalarm::player)
      .field("textString", &matiinalarm::textString)
      .field("textString2", &matiinalarm::textString2)
      .method("berdiri", &matiinalarm::berdiri)
      .method("bukapint", &matiinalarm::bukapint);
  return true;
}();
}  // namespace
