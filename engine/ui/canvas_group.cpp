#include "engine/ui/canvas_group.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"

namespace engine::ui {

void CanvasGroup::alpha(float a) { alpha_ = std::isnan(a) ? 0.0f : std::clamp(a, 0.0f, 1.0f); }

namespace {
// Calls `visit` for each enabled group from `object` upwards until one ignores its parents.
template <class F>
void forEachGroup(const SceneObject& object, F&& visit) {
  for (const SceneObject* o = &object; o; o = o->parent()) {
    bool stop = false;
    for (auto& c : o->components()) {
      auto* g = dynamic_cast<CanvasGroup*>(c.get());
      if (!g || !g->enabled()) continue;
      visit(*g);
      stop = stop || g->ignoreParentGroups;
    }
    if (stop) return;
  }
}
}  // namespace

float CanvasGroup::effectiveAlpha(const SceneObject& object) {
  float a = 1;
  forEachGroup(object, [&a](const CanvasGroup& g) { a *= g.alpha(); });
  return a;
}

bool CanvasGroup::effectiveInteractable(const SceneObject& object) {
  bool on = true;
  forEachGroup(object, [&on](const CanvasGroup& g) { on = on && g.interactable; });
  return on;
}

bool CanvasGroup::effectiveBlocksRaycasts(const SceneObject& object) {
  bool on = true;
  forEachGroup(object, [&on](const CanvasGroup& g) { on = on && g.blocksRaycasts; });
  return on;
}

namespace {
const bool registered = [] {
  reflect::Class<CanvasGroup>("CanvasGroup")
      .module("engine")
      .base<Behaviour>()
      .property("alpha", [](CanvasGroup& g) { return g.alpha(); }, [](CanvasGroup& g, float a) { g.alpha(a); })
      .field("interactable", &CanvasGroup::interactable)
      .field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
  return true;
}();
}  // namespace

}  // namespace engine::ui
