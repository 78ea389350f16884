/*
 * Moves the player's body from input and gravity and runs the stamina bar. A frame checks the
 * ground, applies walking and falling through the controller, and handles running last, so a
 * change to lari made here affects the speed from the next frame. An empty bar sets staminakosong
 * and a delayed call clears it; in between, this code neither drains nor refills the bar.
 */
#include "game/player/playermove.h"

#include <glm/vec2.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "input/InputInject.h"

void playermove::onFrame() {
  const float t = static_cast<float>(engine().time().delta);

  initanah = false;
  if (cektanah) {
    // The physics service exists whenever the scene has colliders; without one there is no
    // ground to find.
    if (auto* physics = engine().service<engine::physics::Physics>())
      initanah = physics->checkSphere(cektanah->position(), tanahdistance,
                                      static_cast<engine::LayerMask>(tanahMask));
  }
  // Resets the fall speed while grounded; otherwise gravity would keep adding up and the next drop
  // would start with all of it. An upward velocity is left alone.
  if (initanah && velocity.y < 0) velocity.y = groundedFall;

  ::InputCtrl* input = InputInject::InputCtrl();
  const glm::vec2 m = input ? input->Player().Move().ReadValue<glm::vec2>() : glm::vec2(0);
  const glm::vec3 right = transform().right();
  const glm::vec3 forward = transform().forward();

  // The ground check above still runs while movement is locked, but walking, gravity and stamina
  // stand still.
  if (gabisagerak) return;

  const float v = lari ? runSpeed : speed;
  // With the input at (0, 1), a speed of 4 and a frame of 0.02 seconds, the step is 0.08 along
  // forward.
  move((right * m.x + forward * m.y) * v * t);
  velocity.y += gravity * t;
  move(velocity * t);

  if (!bisalari) {
    showStamina(false);
    return;
  }
  if (staminakosong) return;

  const bool dash = input && input->Player().Dash().IsPressed();
  if (dash) {
    showStamina(true);
    // A missing bar reads as empty, so a dash then leads straight to exhaustion, and the branch
    // that writes to the bar is entered only when there is one.
    const float fill = staminabar ? staminabar->fillAmount() : 0;
    if (fill > 0) {
      lari = true;
      staminabar->fillAmount(fill - t / drainSeconds);
    } else {
      staminakosong = true;
      showStamina(false);
      abis();
    }
  } else {
    lari = false;
    showStamina(false);
    if (staminabar) staminabar->fillAmount(staminabar->fillAmount() + t / refillSeconds);
  }
}

void playermove::abis() {
  engine::log::info("stamina kamu abis!");
  lari = false;
  // The delayed call finds its target by name, so this string and the method's registration below
  // must change together.
  invokeLater("staminaabis", exhaustedSeconds);
}

void playermove::staminaabis() {
  engine::log::info("stamina muncul lagi!");
  staminakosong = false;
}

void playermove::move(const glm::vec3& motion) {
  if (controller) {
    controller->Move(motion);
    return;
  }
  if (!warnedNoController_) {
    warnedNoController_ = true;
    engine::log::warning(describe() + ": no controller is set; the body stays where it is");
  }
}

void playermove::showStamina(bool shown) {
  if (stamina) stamina->setActive(shown);
}

struct playermoveRegistration {
  static void run() {
    using engine::reflect::Access;
    engine::reflect::Class<playermove>("playermove")
        .base<engine::Behaviour>()
        .field("controller", &playermove::controller)
        .field("speed", &playermove::speed)
        .field("gravity", &playermove::gravity)
        .field("cektanah", &playermove::cektanah)
        .field("tanahdistance", &playermove::tanahdistance)
        .field("tanahMask", &playermove::tanahMask)
        .field("initanah", &playermove::initanah, Access::Private)
        .field("velocity", &playermove::velocity, Access::Private)
        .field("bisalari", &playermove::bisalari)
        .field("lari", &playermove::lari)
        .field("stamina", &playermove::stamina)
        .field("staminabar", &playermove::staminabar)
        .field("staminakosong", &playermove::staminakosong)
        .field("gabisagerak", &playermove::gabisagerak)
        .method("abis", &playermove::abis, Access::Private)
        .method("staminaabis", &playermove::staminaabis, Access::Private);
  }
};

namespace {
const bool registered = [] {
  playermoveRegistration::run();
  return true;
}();
}  // namespace
