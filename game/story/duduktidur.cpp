/*
 * Toggles the player between the free rig and a seated or lying one. The trigger callbacks record
 * which kinds of place are within reach, onFrame turns a key press into a change of `lgiduduk` or
 * `lgitiduran`, and swap applies the new state to the rigs and, through flashlight, to the light.
 */
#include "game/story/duduktidur.h"

#include "engine/core/log.h"
#include "game/dialog/trigerteks.h"
#include "game/player/senterr.h"
#include "game/story/StoryInput.h"

namespace {
constexpr const char* playerTag = "Player";
}

void duduktidur::onTriggerEnter(engine::Component& other) {
  if (!other.object().hasTag(playerTag)) return;
  // Two separate tests, not an either-or, because one zone may be both a chair and a bed.
  if (iniduduk) {
    bisaduduk = true;
    links_.prompt(teks, "teks", textString);
    engine::log::info("pencet space untuk duduk");
  }
  if (initidur) {
    bisatidur = true;
    engine::log::info("pencet space untuk tiduran");
  }
}

void duduktidur::onTriggerLeave(engine::Component& other) {
  if (!other.object().hasTag(playerTag)) return;
  // Runs for a bed zone as well, so `teks` is looked up even where no prompt was shown.
  if (trigerteks* prompt = links_(teks, "teks")) prompt->teksmuncul = false;
  if (iniduduk) bisaduduk = false;
  if (initidur) bisatidur = false;
}

void duduktidur::onFrame() {
  if (!bisaduduk && !bisatidur) return;
  // Read once, so the chair and bed blocks decide on the same press.
  const bool space = StoryInput::spacePerformed();
  if (bisaduduk && space) {
    // The flag is flipped first and then tested, so the branches see the new state: from false,
    // the first press gives true and seats the player, the second gives false and stands them up.
    lgiduduk = !lgiduduk;
    if (!lgiduduk) {
      engine::log::info("player ga duduk");
      swap(playerduduk, "playerduduk", false);
    } else {
      if (trigerteks* prompt = links_(teks, "teks")) prompt->teksmuncul = false;
      engine::log::info("player duduk");
      swap(playerduduk, "playerduduk", true);
    }
  }
  if (bisatidur && space) {
    lgitiduran = !lgitiduran;
    if (!lgitiduran) {
      engine::log::info("player ga tidur");
      swap(playertidur, "playertidur", false);
    } else {
      engine::log::info("player tiduran");
      swap(playertidur, "playertidur", true);
    }
  }
}

// One routine serves both directions: `down` true hides the free rig and shows `rig`, false does
// the reverse, so the two are never asked to show together by one call.
void duduktidur::swap(const engine::Handle<engine::SceneObject>& rig, const char* rigField,
                      bool down) {
  links_.show(player, "player", !down);
  links_.show(rig, rigField, down);
  flashlight(!down);
}

void duduktidur::flashlight(bool standing) {
  // The flashlight may hang below the free rig, hidden a moment ago: look among inactive
  // objects too.
  senterr* light = links_.inScene<senterr>();
  // The rigs have been swapped by now, so a scene without a flashlight still lets the player sit
  // and stand.
  if (!light) return;
  // Cleared on the way down only; standing up enables the component and leaves the flag as it
  // finds it.
  if (!standing) light->senterin = false;
  light->enabled(standing);
}

// Named as a friend in the class, which lets it register the private `bisatidur` and `lgitiduran`.
struct duduktidurRegistration {
  static void run() {
    using engine::reflect::Access;
    engine::reflect::Class<duduktidur>("duduktidur")
        .base<engine::Behaviour>()
        .field("bisaduduk", &duduktidur::bisaduduk)
        .field("bisatidur", &duduktidur::bisatidur, Access::Private)
        .field("lgiduduk", &duduktidur::lgiduduk)
        .field("lgitiduran", &duduktidur::lgitiduran, Access::Private)
        .field("iniduduk", &duduktidur::iniduduk)
        .field("initidur", &duduktidur::initidur)
        .requiredField("player", &duduktidur::player)
        .field("playerduduk", &duduktidur::playerduduk)
        .field("playertidur", &duduktidur::playertidur)
        .requiredField("teks", &duduktidur::teks)
        .field("textString", &duduktidur::textString);
  }
};

namespace {
const bool registered = [] {
  duduktidurRegistration::run();
  return true;
}();
}  // namespace
