/*
 * Runs a timed progress bar and then moves the story on to a dialog. `interaksi` raises
 * `taromakan`, and `onFrame` works only while it is up. At a full bar it drops the flag, releases
 * the player and calls `makananditaro`, whose dialog ends in `duduk`. Look and movement are held
 * by different means, `enabled` and `gabisagerak`, so each needs its own release.
 */
#include "game/story/naromakanan.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "game/dialog/dmanagerkeren.h"
#include "game/player/player.h"
#include "game/player/playermove.h"
#include "game/story/pagermanage.h"

void naromakanan::interaksi() {
  if (auto* collider = object().getComponent<engine::physics::Collider>()) collider->enabled(false);
  if (pagermanage* axe = links_(pgermanag, "pgermanag")) axe->udhsemua = true;
  links_.hide(kapak, "kapak");
  links_.hide(sfxdegdeg, "sfxdegdeg");
  taromakan = true;
}

void naromakanan::onFrame() {
  if (!taromakan) return;
  ::player* look = links_(plyer, "plyer");
  // Applied again on every laying frame, so a look switched on elsewhere meanwhile is held again.
  if (look) look->enabled(false);
  playermove* body = links_.inScene<playermove>();
  if (body) body->gabisagerak = true;
  links_.show(narobar, "narobar");

  engine::ui::Image* bar = links_(img, "img");
  // The image's own fill is the running total when there is an image, so laying continues from
  // whatever fill it already has.
  const float before = bar ? bar->fillAmount() : fill_;
  // Clamped here, not left to the image: the bar ends on a fill of exactly 1, which a sum of
  // frame steps alone need not hit.
  const float after =
      std::min(1.0f, before + static_cast<float>(engine().time().delta) / layingSeconds);
  // A frame of 0.05 seconds adds 0.05 / 20 = 0.0025; from 0.999 the sum 1.0015 is cut to 1.
  fill_ = after;
  if (bar) bar->fillAmount(after);
  // The exact comparison works because `min` returns 1.0f itself once the sum reaches it.
  if (after != 1.0f) return;

  taromakan = false;
  links_.hide(narobar, "narobar");
  if (look) look->enabled(true);
  if (body) body->gabisagerak = false;
  makananditaro();
}

void naromakanan::makananditaro() {
  links_.hide(uilauk, "uilauk");
  links_.hide(uidimeja, "uidimeja");
  links_.show(semualauk, "semualauk");
  if (dmanagerkeren* dialog = links_(dialg, "dialg")) {
    // Attached before the dialog starts, so `duduk` is in place whenever it ends.
    links_.afterDialog(*dialog, [this] { duduk(); });
    dialog->mulaidialg();
  }
  object().setActive(false);
}

void naromakanan::duduk() {
  links_.show(trigerduduk, "trigerduduk");
  engine::log::info("duduk dan makan semuanya");
}

namespace {
const bool registered = [] {
  engine::reflect::Class<naromakanan>("naromakanan")
      .base<interak>()
      .requiredField("semualauk", &naromakanan::semualauk)
      .requiredField("narobar", &naromakanan::narobar)
      .requiredField("img", &naromakanan::img)
      .requiredField("plyer", &naromakanan::plyer)
      .field("taromakan", &naromakanan::taromakan)
      .requiredField("uidimeja", &naromakanan::uidimeja)
      .requiredField("uilauk", &naromakanan::uilauk)
      .requiredField("sfxdegdeg", &naromakanan::sfxdegdeg)
      .requiredField("trigerduduk", &naromakanan::trigerduduk)
      .requiredField("dialg", &naromakanan::dialg)
      .requiredField("kapak", &naromakanan::kapak)
      .requiredField("pgermanag", &naromakanan::pgermanag)
      .method("duduk", &naromakanan::duduk);
  return true;
}();
}  // namespace
