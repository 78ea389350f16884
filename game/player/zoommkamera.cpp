/*
 * Eases a camera's field of view between a running and a resting angle, picking the target each
 * frame from the `lari` flag of the linked player body.
 */
#include "game/player/zoommkamera.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

void zoommkamera::onFrame() {
  if (!camera_) camera_ = object().getComponent<engine::Camera>();
  if (!camera_ || !playerscript) return;
  const float t = static_cast<float>(engine().time().delta);
  const float f = camera_->fieldOfView;
  // Running from 64 degrees with a 0.02 s frame, the factor is 9 × 0.02 = 0.18 and the view
  // becomes 64 + 11 × 0.18 = 65.98. The cap of 1 keeps a long frame from overshooting.
  if (playerscript->lari)
    camera_->fieldOfView = f + (runFieldOfView - f) * std::min(1.0f, runRate * t);
  else
    camera_->fieldOfView = f + (static_cast<float>(normal) - f) * std::min(1.0f, smothOut * t);
}

namespace {
const bool registered = [] {
  engine::reflect::Class<zoommkamera>("zoommkamera")
      .base<engine::Behaviour>()
      .field("normal", &zoommkamera::normal)
      .field("smothOut", &zoommkamera::smothOut)
      .field("playerscript", &zoommkamera::playerscript);
  return true;
}();
}  // namespace
