// The engine services the game runs with, attached to one engine before its first scene.
#pragma once

#include <glm/vec2.hpp>

namespace engine {
class Engine;
}

namespace lamplight {

// Attaches input (devices and actions, for a screen of `screenSize` pixels), the user interface's
// pointer feed, physics, navigation, animation and sound (silent when `headless`) to `engine`,
// and sizes its screen. The engine owns all of them; call once per engine, before the drivers.
void attachServices(engine::Engine& engine, glm::vec2 screenSize, bool headless);

}  // namespace lamplight
