// The animation service of one engine: its definition store and its step in the frame.
#pragma once

namespace engine {
class Engine;
}

namespace engine::anim {

// Sets up animation for `engine`: a store of definitions read once from its resource folder, and
// a step at Stage::Simulation that advances every cut-scene player and then every animator that is
// enabled on an active object, each group in creation order. Both live as long as the engine.
// Calling it again for the same engine does nothing.
void attach(Engine& engine);

}  // namespace engine::anim
