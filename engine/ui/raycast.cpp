#include "engine/ui/raycast.h"

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_pass.h"

namespace engine::ui {

// A camera canvas fills its camera's view, so seen through that camera its rectangles are
// exactly their screen rectangles and the screen test serves both kinds of canvas. The test is
// made in canvas units, as the layout is.
void raycastAll(Engine& engine, glm::vec2 screen, std::vector<RaycastResult>& out) {
  out.clear();
  UiPass& pass = UiPass::of(engine);
  for (const UiPass::Tree* tree : pass.update()) {
    const glm::vec2 point = screen / tree->scale;
    const auto nodes = pass.nodes(*tree);
    // Later siblings and children are drawn over what comes before them: the list backwards is
    // front to back.
    for (std::size_t i = nodes.size(); i-- > 0;) {
      const UiPass::Node& n = nodes[i];
      if (!n.shown || !n.rectangle || !n.effect.blocksRaycasts) continue;
      Graphic* graphic = nullptr;
      for (const UiPass::Drawn& d : pass.graphics(n))
        if (d.graphic->raycastTarget && d.graphic->enabled()) {
          graphic = d.graphic;
          break;
        }
      if (graphic && graphic->activeAndEnabled() && n.rect.contains(point))
        out.push_back({n.object, graphic, tree->canvas, screen});
    }
  }
}

}  // namespace engine::ui
