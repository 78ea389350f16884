#include "game/player/liat.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "game/player/player.h"

void liat::onFrame() {
  if (ngeliat) turn(transform());
  if (playerliat) {
    setPlayerLook(false);
    if (playercam) turn(*playercam);
  }
  if (playergaliat) {
    playerliat = false;
    setPlayerLook(true);
    playergaliat = false;
  }
}

bool liat::turn(engine::Transform& turned) {
  if (!target) return false;
  const glm::vec3 offset = target->position() - turned.position();
  // A target on the turned object's own position gives no direction; normalising it would
  // write NaN into the rotation for good.
  if (glm::dot(offset, offset) < 1e-12f) return false;
  dir = glm::normalize(offset);
  rotgoal = engine::lookRotation(dir, {0, 1, 0});
  turned.rotation(glm::slerp(turned.rotation(), rotgoal, speed));
  return true;
}

void liat::setPlayerLook(bool on) {
  player* look = engine().find<player>();
  if (!look) return;
  look->enabled(on);
  // Given back, the look takes the view over at once, also when it was never switched off: the
  // body turns to where the camera was left looking, so walking goes that way from this frame.
  if (on) look->takeOverCamera();
}

struct liatRegistration {
  static void run() {
    using engine::reflect::Access;
    engine::reflect::Class<liat>("liat")
        .base<engine::Behaviour>()
        .field("rotgoal", &liat::rotgoal, Access::Private)
        .field("dir", &liat::dir, Access::Private)
        .field("target", &liat::target)
        .field("speed", &liat::speed)
        .field("ngeliat", &liat::ngeliat)
        .field("playercam", &liat::playercam)
        .field("playerliat", &liat::playerliat)
        .field("playergaliat", &liat::playergaliat);
  }
};

namespace {
const bool registered = [] {
  liatRegistration::run();
  return true;
}();
}  // namespace
