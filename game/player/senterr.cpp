/*
 * Keeps a light placed relative to the main camera and switches it on player input. onFirstFrame
 * stores the camera's object and the offset to it; onFrame uses both to move and turn the light,
 * then copies `senterin` into the light component, and reads the key last.
 */
#include "game/player/senterr.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/visual/camera.h"
#include "input/InputInject.h"

void senterr::onFirstFrame() {
  engine::Camera* camera = engine::Camera::main(engine());
  if (!camera) {
    engine::log::warning(describe() + ": no main camera (an enabled Camera tagged \"" +
                         engine::Camera::mainTag + "\") to follow; the light stays where it is");
    return;
  }
  sisenter = &camera->object();
  ofset = transform().position() - camera->transform().position();
}

void senterr::onFrame() {
  // Without a camera just the following is skipped; the switch below still works.
  if (sisenter) {
    const engine::Transform& camera = sisenter->transform();
    transform().position(camera.position() + ofset);
    // Clamped so that a long frame ends on the camera's rotation instead of turning past it: at
    // speed 3, a frame of 0.02 s gives 0.06, and one of 0.5 s gives 1.5, cut to 1.
    const float t = std::clamp(speed * static_cast<float>(engine().time().delta), 0.0f, 1.0f);
    // A factor of 0 (a pause) leaves the rotation as it is, not rounded by a rewrite.
    if (t > 0) transform().rotation(glm::slerp(transform().rotation(), camera.rotation(), t));
  }
  if (!light_) light_ = object().getComponent<engine::Light>();
  if (light_) light_->enabled(senterin);

  ::InputCtrl* input = InputInject::InputCtrl();
  if (input && input->Player().F().WasPerformedThisFrame()) {
    senterin = !senterin;
    if (sentersfx) sentersfx->Play();
  }
}

// A friend of senterr, because the lambda below could not name its private fields.
struct senterrRegistration {
  static void run() {
    using engine::reflect::Access;
    engine::reflect::Class<senterr>("senterr")
        .base<engine::Behaviour>()
        .field("ofset", &senterr::ofset, Access::Private)
        .field("sisenter", &senterr::sisenter, Access::Private)
        .field("senterin", &senterr::senterin)
        .field("sentersfx", &senterr::sentersfx)
        .field("speed", &senterr::speed, Access::Private);
  }
};

namespace {
const bool registered = [] {
  senterrRegistration::run();
  return true;
}();
}  // namespace
