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
// and the canvas groups on it and above it let ray casts be blocked (see CanvasGroup for how
// they combine). Its colour and alpha do not matter. The interface is read through its pass
// (ui_pass.h), as it is at the call. `out` keeps its storage, so a caller that reuses it
// allocates nothing once it has grown.
void raycastAll(Engine& engine, glm::vec2 screen, std::vector<RaycastResult>& out);

}  // namespace engine::ui
