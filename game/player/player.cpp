#include "game/player/player.h"

#include <algorithm>
#include <cmath>
#include <glm/vec2.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "input/Cursor.h"
#include "input/InputInject.h"

namespace {

glm::vec2 rotateInput() {
  ::InputCtrl* input = InputInject::InputCtrl();
  if (!input) return {0, 0};
  return input->Player().Rotate().ReadValue<glm::vec2>();
}

}  // namespace

void player::adjustspeed(float newspeed) { senifitas = newspeed * 10; }

void player::onFirstFrame() {
  engine::Settings& settings = engine().settings();
  const float stored = settings.getFloat(sensitivityKey, defaultSensitivity);
  // A damaged store can hold inf or NaN; taking it would turn the view into NaN for good.
  if (std::isfinite(stored)) {
    senifitas = stored;
  } else {
    engine::log::warning(describe() + ": the stored look sensitivity \"" + sensitivityKey +
                         "\" is not a number; using " + std::to_string(int(defaultSensitivity)));
    senifitas = defaultSensitivity;
  }
  if (!kursormuncul) {
    if (sldr) sldr->value(senifitas / 10);
    Cursor::lockState = CursorLockMode::Locked;
  } else {
    Cursor::lockState = CursorLockMode::None;
  }
}

void player::onEnable() {
  // The look is given back: view and walking agree from this frame on.
  if (!kursormuncul) takeOverCamera();
}

void player::onFrame() {
  engine().settings().setFloat(sensitivityKey, senifitas);
  if (kursormuncul) return;
  takeOverCamera();
  const glm::vec2 d = rotateInput();
  const float step = senifitas * static_cast<float>(engine().time().delta);
  const float pitchStep = d.y * step;
  const float yaw = d.x * step;
  if (pitchStep == 0 && yaw == 0) return;
  xrotate = std::clamp(xrotate - pitchStep, -90.0f, 90.0f);
  transform().localRotation(engine::fromEuler({xrotate, 0, 0}));
  if (playerbodyy)
    playerbodyy->localRotation(playerbodyy->localRotation() * engine::fromEuler({0, yaw, 0}));
}

void player::takeOverCamera() {
  const glm::quat own = engine::fromEuler({xrotate, 0, 0});
  if (std::fabs(glm::dot(own, transform().localRotation())) > 1 - 1e-6f) return;
  // Someone else (a look-at) turned the camera: go on from where it looks rather than jump
  // back. Its pitch becomes ours and its yaw moves to the body, which walking follows; a roll
  // cannot be kept.
  glm::vec3 euler = engine::toEuler(transform().localRotation());  // each within 0..360
  for (int i = 0; i < 3; ++i)
    if (euler[i] > 180) euler[i] -= 360;
  xrotate = std::clamp(euler.x, -90.0f, 90.0f);
  if (playerbodyy && euler.y != 0)
    playerbodyy->localRotation(playerbodyy->localRotation() * engine::fromEuler({0, euler.y, 0}));
  transform().localRotation(engine::fromEuler({xrotate, 0, 0}));
}

struct playerRegistration {
  static void run() {
    using engine::reflect::Access;
    engine::reflect::Class<player>("player")
        .base<engine::Behaviour>()
        .field("senifitas", &player::senifitas)
        .field("playerbodyy", &player::playerbodyy)
        .field("xrotate", &player::xrotate, Access::Private)
        .field("sldr", &player::sldr)
        .field("kursormuncul", &player::kursormuncul)
        .method("adjustspeed", &player::adjustspeed);
  }
};

namespace {
const bool registered = [] {
  playerRegistration::run();
  return true;
}();
}  // namespace
