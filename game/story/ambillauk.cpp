/*
 * Handles the click on a dish: it counts the dish, then either hides it or starts a timed sequence
 * that locks the player, waits, and releases the player and the chaser together. The sequence
 * belongs to the dish's own object, which therefore has to stay active until the last step.
 */
#include "game/story/ambillauk.h"

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "game/player/liat.h"
#include "game/player/player.h"
#include "game/player/playermove.h"
#include "game/story/laukmanager.h"
#include "game/story/npcgerak.h"

void ambillauk::interaksi() {
  if (auto* sound = links_(sfxambil, "sfxambil")) sound->Play();
  engine::log::info("ambil lauk: " + object().name());
  // Counted before the branch, so the noodles add to the hunt like a plain dish.
  if (laukmanager* hunt = links_(lauk, "lauk")) hunt->laukcount += 1;
  if (!inimie) {
    object().setActive(false);
    return;
  }
  // Hiding the object here, as a plain dish does, would end the sequence started below.
  if (auto* collider = object().getComponent<engine::physics::Collider>()) collider->enabled(false);
  if (npcgerak* chaser = links_(dadozadi, "dadozadi")) chaser->object().setActive(true);
  startSequence(troktrokmuncul());
}

engine::Sequence ambillauk::troktrokmuncul() {
  engine::log::info("awas ada trok trok..");
  // Movement and look are locked separately, the first by a flag on the body and the second by
  // switching its component off; both have to be undone after the wait.
  if (playermove* body = links_.inScene<playermove>()) body->gabisagerak = true;
  if (::player* look = links_.inScene<::player>()) look->enabled(false);
  if (liat* turner = links_(liatt, "liatt")) turner->ngeliat = true;
  co_await engine::wait(9);
  // Looked up again instead of keeping pointers across the wait, since an object may be destroyed
  // within those nine seconds.
  if (::player* look = links_.inScene<::player>()) look->enabled(true);
  if (liat* turner = links_(liatt, "liatt")) {
    turner->ngeliat = false;
    turner->enabled(false);
  }
  if (playermove* body = links_.inScene<playermove>()) body->gabisagerak = false;
  if (npcgerak* chaser = links_(dadozadi, "dadozadi")) chaser->ngejar = true;
  // Hiding its own object ends this sequence once the step is over; the rest of it still runs.
  object().setActive(false);
  links_.show(sfxtrok, "sfxtrok");
}

namespace {
const bool registered = [] {
  engine::reflect::Class<ambillauk>("ambillauk")
      .base<interak>()
      .requiredField("sfxambil", &ambillauk::sfxambil)
      .requiredField("lauk", &ambillauk::lauk)
      .field("inimie", &ambillauk::inimie)
      .field("liatt", &ambillauk::liatt)
      .field("dadozadi", &ambillauk::dadozadi)
      .field("sfxtrok", &ambillauk::sfxtrok);
  return true;
}();
}  // namespace
