#include "app/services.h"

#include "engine/anim/anim_system.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/input/action_system.h"
#include "engine/input/devices.h"
#include "engine/nav/nav_service.h"
#include "engine/physics/physics.h"
#include "engine/ui/ui.h"

namespace lamplight {

Services::Services(engine::Engine& engine, engine::input::Devices& devices, bool headless)
    : actions_(std::make_unique<engine::input::ActionSystem>(devices)) {
  const glm::vec2 size = devices.screenSize();
  engine.screen().width = static_cast<int>(size.x);
  engine.screen().height = static_cast<int>(size.y);
  // Input actions read the devices right after the input step; the UI's event system takes
  // the pointer and touches; then physics, navigation, animation and sound each plug into
  // their own step of the frame.
  actions_->attach(engine);
  engine::ui::attach(engine);
  engine::physics::attach(engine);
  engine::nav::attach(engine);
  engine::anim::attach(engine);
  engine::audio::attach(engine, headless);
}

Services::~Services() = default;

}  // namespace lamplight
