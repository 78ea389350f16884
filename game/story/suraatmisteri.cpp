/*
 * Frames a fixed reading pause with two methods: `interaksi` takes control from the player and
 * shows the letter, and `oke` gives control back and starts the hunt. The two share no state of
 * their own; they work on the same linked objects and on the scene's `playermove`. `oke` relies on
 * `interaksi` having run first, as it undoes what that set up.
 */
#include "game/story/suraatmisteri.h"

#include "engine/physics/collider.h"
#include "engine/visual/mesh_renderer.h"
#include "game/player/liat.h"
#include "game/player/player.h"
#include "game/player/playermove.h"
#include "game/story/laukmanager.h"

void suraatmisteri::interaksi() {
  if (auto* collider = object().getComponent<engine::physics::Collider>()) collider->enabled(false);
  if (auto* mesh = object().getComponent<engine::MeshRenderer>()) mesh->enabled(false);
  links_.show(suratUI, "suratUI");
  if (liat* turner = links_(liatt, "liatt")) turner->playerliat = true;
  if (playermove* body = links_.inScene<playermove>()) body->gabisagerak = true;
  links_.show(lampukedip, "lampukedip");
  links_.show(mi, "mi");
  // The call goes by name, so this string has to match the `.method` registration below; rename
  // both together.
  invokeLater("oke", 5);
}

void suraatmisteri::oke() {
  // Raises a second flag instead of clearing `playerliat`, which leaves ending the turn to `liat`
  // itself.
  if (liat* turner = links_(liatt, "liatt")) turner->playergaliat = true;
  if (playermove* body = links_.inScene<playermove>()) body->gabisagerak = false;
  links_.show(uidimeja, "uidimeja");
  if (laukmanager* hunt = links_(lauk, "lauk")) hunt->nyarilauk = true;
  links_.hide(suratUI, "suratUI");
  object().setActive(false);
}

namespace {
const bool registered = [] {
  engine::reflect::Class<suraatmisteri>("suraatmisteri")
      .base<interak>()
      .requiredField("suratUI", &suraatmisteri::suratUI)
      .requiredField("uidimeja", &suraatmisteri::uidimeja)
      .requiredField("lampukedip", &suraatmisteri::lampukedip)
      .field("plyer", &suraatmisteri::plyer)
      .requiredField("lauk", &suraatmisteri::lauk)
      .requiredField("mi", &suraatmisteri::mi)
      .requiredField("liatt", &suraatmisteri::liatt)
      .method("oke", &suraatmisteri::oke);
  return true;
}();
}  // namespace
