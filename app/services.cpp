#include "app/services.h"

#include "engine/anim/anim_system.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/input/action_system.h"
#include "engine/nav/nav_service.h"
#include "engine/physics/physics.h"
#include "engine/ui/ui.h"

namespace lamplight {

void attachServices(engine::Engine& engine, glm::vec2 screenSize, bool headless) {
  engine.screen().width = static_cast<int>(screenSize.x);
  engine.screen().height = static_cast<int>(screenSize.y);
  // The devices update at the input step and the actions right after them; the UI's event
  // system takes the pointer and touches at the same step; then physics, navigation, animation
  // and sound each plug into their own step of the frame.
  engine::input::attach(engine, screenSize);
  engine::ui::attach(engine);
  engine::physics::attach(engine);
  engine::nav::attach(engine);
  engine::anim::attach(engine);
  engine::audio::attach(engine, headless);
}

}  // namespace lamplight
