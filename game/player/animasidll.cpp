/*
 * Turns the movement input and the state held by playermove into an animator flag and two switched
 * sounds. Each frame works them out afresh in a fixed order: the movement lock first, then
 * walking, then running, which overrides the footsteps. Nothing but handles is kept between
 * frames.
 */
#include "game/player/animasidll.h"

#include <glm/vec2.hpp>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "input/InputInject.h"

void animasidll::onFirstFrame() {
  anim = object().getComponent<engine::anim::Animator>();
  move = engine().find<playermove>();
  kakisfx = object().getComponent<engine::audio::AudioSource>();
}

void animasidll::gerak(bool on) {
  if (anim) anim->SetBool("gerak", on);
}

void animasidll::sound(engine::audio::AudioSource* source, bool on) {
  if (source) source->enabled(on);
}

void animasidll::onFrame() {
  if (!move) return;
  if (move->gabisagerak) {
    gerak(false);
    sound(kakisfx.get(), false);
    sound(larisfx.get(), false);
    return;
  }
  ::InputCtrl* input = InputInject::InputCtrl();
  const glm::vec2 m = input ? input->Player().Move().ReadValue<glm::vec2>() : glm::vec2(0);
  // The squared length is enough to tell a deflected input from a centred one: (0, -0.5) gives
  // 0.25, so walking backwards counts too.
  const bool moving = m.x * m.x + m.y * m.y > 0;
  gerak(moving);
  sound(kakisfx.get(), moving);
  if (!move->bisalari) return;
  if (!moving) {
    sound(larisfx.get(), false);
    return;
  }
  const bool dash = input && input->Player().Dash().IsPressed();
  if (!move->staminakosong && dash) {
    // The footsteps were switched on earlier in this same frame, so this has to come after that
    // call.
    sound(kakisfx.get(), false);
    sound(larisfx.get(), true);
  } else {
    sound(larisfx.get(), false);
  }
}

struct animasidllRegistration {
  static void run() {
    using engine::reflect::Access;
    engine::reflect::Class<animasidll>("animasidll")
        .base<engine::Behaviour>()
        .field("anim", &animasidll::anim, Access::Private)
        .field("move", &animasidll::move, Access::Private)
        .field("kakisfx", &animasidll::kakisfx, Access::Private)
        .field("larisfx", &animasidll::larisfx);
  }
};

namespace {
const bool registered = [] {
  animasidllRegistration::run();
  return true;
}();
}  // namespace
