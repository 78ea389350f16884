#include "engine/ui/raycast.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rectangle.h"
#include "engine/visual/camera.h"

namespace engine::ui {

namespace {

enum class Kind : unsigned char { Other, Transform, Rectangle, Graphic, Canvas, Group };

// What a component is to the walk. dynamic_cast compares type names and dominated the cost of a
// ray cast, so each concrete type is classified once and then found by its type_info's address.
Kind kindOf(Component* c) {
  struct Entry {
    const std::type_info* type;
    Kind kind;
  };
  thread_local std::vector<Entry> known;
  const std::type_info* t = &typeid(*c);
  for (const Entry& e : known)
    if (e.type == t) return e.kind;
  Kind k = dynamic_cast<engine::Transform*>(c)   ? Kind::Transform
           : dynamic_cast<Rectangle*>(c)        ? Kind::Rectangle
           : dynamic_cast<Graphic*>(c)          ? Kind::Graphic
           : dynamic_cast<Canvas*>(c)           ? Kind::Canvas
           : dynamic_cast<CanvasGroup*>(c)      ? Kind::Group
                                                : Kind::Other;
  known.push_back({t, k});
  return k;
}

struct Walk {
  Canvas* root;
  glm::vec2 point;  // in canvas units
  std::vector<RaycastResult>* out;
  glm::vec2 screen;
};

// Appends the hits of `object`'s subtree in draw order (back to front). Rectangles are laid out
// top-down as the walk goes, so each costs one layout step. A camera canvas fills its camera's
// view, so seen through that camera its rectangles are exactly their screen rectangles and the
// screen test serves both kinds of canvas.
void collect(const Walk& walk, SceneObject& object, Rect parent, bool blocks) {
  if (!object.activeSelf()) return;
  Rectangle* rect = nullptr;
  Graphic* graphic = nullptr;
  for (auto& c : object.components()) {
    Component* comp = c.get();
    switch (kindOf(comp)) {
      case Kind::Rectangle:
        if (!rect) rect = static_cast<Rectangle*>(comp);
        break;
      case Kind::Graphic: {
        auto* g = static_cast<Graphic*>(comp);
        if (!graphic && g->raycastTarget && g->enabled()) graphic = g;
        break;
      }
      case Kind::Canvas:
        if (!comp->enabled()) return;  // a disabled canvas draws nothing of its subtree
        break;
      case Kind::Group: {
        auto* group = static_cast<CanvasGroup*>(comp);
        if (group->enabled() && !group->blocksRaycasts) blocks = false;  // this object's graphic too
        break;
      }
      default:
        break;
    }
  }
  Rect own = parent;
  if (rect) own = &object == &walk.root->object() ? parent : rect->layoutIn(parent);
  if (rect && graphic && blocks && graphic->activeAndEnabled() && own.contains(walk.point))
    walk.out->push_back({&object, graphic, walk.root, walk.screen});
  for (Transform* child : object.transform().children()) collect(walk, child->object(), own, blocks);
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
    float scale = root->scaleFactor();
    Walk walk{root, screen / scale, &out, screen};
    bool blocks = CanvasGroup::effectiveBlocksRaycasts(root->object());
    collect(walk, root->object(), {{0, 0}, root->size()}, blocks);
    std::reverse(out.begin() + static_cast<std::ptrdiff_t>(start), out.end());
  }
}

}  // namespace engine::ui
