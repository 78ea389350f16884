#include "engine/ui/raycast.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rectangle.h"

namespace engine::ui {

namespace {

// Appends the hits of `object`'s subtree in draw order (back to front).
void collect(SceneObject& object, Canvas& root, const Camera* camera, glm::vec2 screen, bool blocks,
             std::vector<RaycastResult>& out) {
  if (!object.activeSelf()) return;
  Graphic* hit = nullptr;
  for (auto& c : object.components()) {
    Component* comp = c.get();
    if (auto* canvas = dynamic_cast<Canvas*>(comp)) {
      if (!canvas->enabled()) return;  // a disabled canvas draws nothing of its subtree
    } else if (auto* group = dynamic_cast<CanvasGroup*>(comp)) {
      if (group->enabled() && !group->blocksRaycasts) blocks = false;
    } else if (auto* g = dynamic_cast<Graphic*>(comp)) {
      if (!hit && blocks && g->raycastTarget && g->enabled() && g->activeAndEnabled()) {
        Rectangle* r = g->rectangle();
        if (r && r->contains(screen, camera)) hit = g;
      }
    }
  }
  if (hit) out.push_back({&object, hit, &root, screen});
  for (Transform* child : object.transform().children())
    collect(child->object(), root, camera, screen, blocks, out);
}

// Front-most first: overlays before camera canvases; higher sort order, then nearer plane, then
// later made.
bool inFront(Canvas* a, Canvas* b) {
  bool ao = a->drawCamera() == nullptr, bo = b->drawCamera() == nullptr;
  if (ao != bo) return ao;
  if (a->sortOrder != b->sortOrder) return a->sortOrder > b->sortOrder;
  if (!ao && a->planeDistance != b->planeDistance) return a->planeDistance < b->planeDistance;
  return a->creationIndex() > b->creationIndex();
}

}  // namespace

void raycastAll(const Engine& engine, glm::vec2 screen, std::vector<RaycastResult>& out) {
  out.clear();
  thread_local std::vector<Canvas*> roots;
  roots.clear();
  engine.findEach(reflect::typeOf<Canvas>(), false, [](Component* c) {
    auto* canvas = static_cast<Canvas*>(c);
    if (canvas->enabled() && canvas->isRoot()) roots.push_back(canvas);
  });
  std::sort(roots.begin(), roots.end(), inFront);
  for (Canvas* root : roots) {
    std::size_t start = out.size();
    bool blocks = CanvasGroup::effectiveBlocksRaycasts(root->object());
    collect(root->object(), *root, root->drawCamera(), screen, blocks, out);
    std::reverse(out.begin() + static_cast<std::ptrdiff_t>(start), out.end());
  }
}

}  // namespace engine::ui
