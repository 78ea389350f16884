// The user interface's frame service.
#pragma once

namespace engine {
class Engine;
}

namespace engine::ui {

// Feeds the current event system each frame, at the action step, from the engine's input devices
// (input::attach): the left mouse button as the mouse pointer and every finger of the touch list.
// Without devices or an event system nothing happens that frame.
// Returns the service's id (Engine::removeSystem ends it); once per engine.
int attach(Engine& engine);

}  // namespace engine::ui
