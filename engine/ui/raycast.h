// The user interface's ray cast: which graphics lie under a screen point.
#pragma once

#include <glm/vec2.hpp>
#include <vector>

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace engine::ui {

class Canvas;
class Graphic;

// One graphic under the point. The pointers are for the current call only.
struct RaycastResult {
  SceneObject* object = nullptr;
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;  // the root canvas it is drawn in
  glm::vec2 screenPosition{0, 0};
};

// Empties `out` and fills it with every graphic under `screen` that can be hit, front to back:
// the front-most root canvas first (see Canvas for the order of canvases), and within a canvas
// later siblings and children before what they are drawn over. A graphic can be hit when it is
// enabled on an active object with `raycastTarget` set, has a rectangle that holds the point (seen
// through the canvas's camera for a screen-space camera canvas), lies under no disabled canvas,
// and no canvas group above it stops ray casts. Its colour and alpha do not matter. `out` keeps
// its storage, so a caller that reuses it allocates nothing once it has grown.
void raycastAll(const Engine& engine, glm::vec2 screen, std::vector<RaycastResult>& out);

}  // namespace engine::ui
