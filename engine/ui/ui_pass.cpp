#include "engine/ui/ui_pass.h"

#include <algorithm>
#include <stdexcept>
#include <typeinfo>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text_graphic.h"

namespace engine::ui {

enum class UiPass::Kind : std::uint8_t { Other, Rectangle, Canvas, Group, Image, RawImage, Text, Graphic };

namespace {

Canvas* firstCanvasOn(const SceneObject& o) {
  for (auto& c : o.components())
    if (auto* canvas = dynamic_cast<Canvas*>(c.get())) return canvas;
  return nullptr;
}

// Front-most first: overlays before camera canvases; higher sort order, then nearer plane, then
// later made.
bool inFront(const UiPass::Tree* ta, const UiPass::Tree* tb) {
  Canvas* a = ta->canvas;
  Canvas* b = tb->canvas;
  bool ao = a->drawCamera() == nullptr, bo = b->drawCamera() == nullptr;
  if (ao != bo) return ao;
  if (a->sortOrder != b->sortOrder) return a->sortOrder > b->sortOrder;
  if (!ao && a->planeDistance != b->planeDistance) return a->planeDistance < b->planeDistance;
  return a->creationIndex() > b->creationIndex();
}

}  // namespace

UiPass::UiPass(Engine& engine) : engine_(engine) {}

UiPass& UiPass::of(Engine& engine) { return engine.addService<UiPass>(engine); }

// dynamic_cast compares type names and was most of what walking the interface cost, so each
// concrete type is classified once and then found by its type_info's address.
UiPass::Kind UiPass::kindOf(const Component& component) {
  const void* type = &typeid(component);
  for (const auto& [t, k] : kinds_)
    if (t == type) return k;
  auto* c = const_cast<Component*>(&component);
  Kind k = dynamic_cast<ui::Rectangle*>(c)      ? Kind::Rectangle
           : dynamic_cast<ui::Canvas*>(c)       ? Kind::Canvas
           : dynamic_cast<ui::CanvasGroup*>(c)  ? Kind::Group
           : dynamic_cast<ui::Image*>(c)        ? Kind::Image
           : dynamic_cast<ui::RawImage*>(c)     ? Kind::RawImage
           : dynamic_cast<ui::TextGraphic*>(c)  ? Kind::Text
           : dynamic_cast<ui::Graphic*>(c)      ? Kind::Graphic
                                                : Kind::Other;
  kinds_.emplace_back(type, k);
  return k;
}

void UiPass::sync() {
  if (built_ && builtFor_ == engine_.hierarchyVersion()) return;
  rebuild();
}

void UiPass::rebuild() {
  ++stamp_;
  trees_.clear();
  nodes_.clear();
  canvases_.clear();
  groups_.clear();
  graphics_.clear();
  aboveRanges_.clear();
  // Every root canvas of the running scenes, active or not: activity is a value, read by the
  // sweep, so switching a panel on or off needs no rebuild.
  engine_.findEach(reflect::typeOf<Canvas>(), true, [this](Component* c) {
    auto* canvas = static_cast<Canvas*>(c);
    SceneObject& o = canvas->object();
    if (firstCanvasOn(o) != canvas) return;  // the object's first canvas speaks for it
    for (SceneObject* p = o.parent(); p; p = p->parent())
      if (firstCanvasOn(*p)) return;  // nested: part of its root's tree
    addTree(o, canvas, true);
  });
  builtFor_ = engine_.hierarchyVersion();
  built_ = true;
}

std::uint32_t UiPass::addTree(SceneObject& top, Canvas* canvas, bool registered) {
  const auto index = static_cast<std::uint32_t>(trees_.size());
  Tree t;
  t.canvas = canvas;
  t.registered = registered;
  t.first = static_cast<std::uint32_t>(nodes_.size());
  // A canvas's ancestors may carry groups too; they count for its whole tree.
  if (canvas) {
    ancestors_.clear();
    for (SceneObject* p = top.parent(); p; p = p->parent()) ancestors_.push_back(p);
    t.above = static_cast<std::uint32_t>(aboveRanges_.size());
    for (auto it = ancestors_.rbegin(); it != ancestors_.rend(); ++it) {
      const auto first = static_cast<std::uint32_t>(groups_.size());
      for (auto& c : (*it)->components())
        if (kindOf(*c) == Kind::Group) groups_.push_back(static_cast<const CanvasGroup*>(c.get()));
      aboveRanges_.push_back(first);
      aboveRanges_.push_back(static_cast<std::uint32_t>(groups_.size()) - first);
    }
    t.aboveCount = static_cast<std::uint32_t>(ancestors_.size());
  }
  trees_.push_back(t);
  addNode(top, none, index, canvas == nullptr);
  trees_[index].end = static_cast<std::uint32_t>(nodes_.size());
  return index;
}

void UiPass::addNode(SceneObject& object, std::uint32_t parent, std::uint32_t tree, bool stopAtCanvas) {
  const auto index = static_cast<std::uint32_t>(nodes_.size());
  Node n;
  n.object = &object;
  n.parent = parent;
  n.tree = tree;
  n.canvases = static_cast<std::uint32_t>(canvases_.size());
  n.groups = static_cast<std::uint32_t>(groups_.size());
  n.graphics = static_cast<std::uint32_t>(graphics_.size());
  for (auto& c : object.components()) {
    Component* comp = c.get();
    switch (kindOf(*comp)) {
      case Kind::Rectangle: {
        auto* r = static_cast<Rectangle*>(comp);
        if (!n.rectangle) n.rectangle = r;
        r->passNode_ = index;
        r->passStamp_ = stamp_;
        break;
      }
      case Kind::Canvas:
        canvases_.push_back(static_cast<Canvas*>(comp));
        break;
      case Kind::Group:
        groups_.push_back(static_cast<const CanvasGroup*>(comp));
        break;
      case Kind::Image:
        graphics_.push_back({static_cast<Graphic*>(comp), Look::Image});
        break;
      case Kind::RawImage:
        graphics_.push_back({static_cast<Graphic*>(comp), Look::RawImage});
        break;
      case Kind::Text:
        graphics_.push_back({static_cast<Graphic*>(comp), Look::Text});
        break;
      case Kind::Graphic:
        graphics_.push_back({static_cast<Graphic*>(comp), Look::Other});
        break;
      case Kind::Other:
        break;
    }
  }
  n.canvasCount = static_cast<std::uint32_t>(canvases_.size()) - n.canvases;
  n.groupCount = static_cast<std::uint32_t>(groups_.size()) - n.groups;
  n.graphicCount = static_cast<std::uint32_t>(graphics_.size()) - n.graphics;
  nodes_.push_back(n);
  for (Transform* child : object.transform().children()) {
    SceneObject& o = child->object();
    // Under no canvas, a canvas further down starts a tree of its own.
    if (stopAtCanvas && firstCanvasOn(o)) continue;
    addNode(o, index, tree, stopAtCanvas);
  }
  nodes_[index].end = static_cast<std::uint32_t>(nodes_.size());
}

UiPass::Placement UiPass::spanOf(const Tree& tree) const {
  const glm::vec2 screen = engine_.screen().size();
  if (!tree.canvas) return {{{0, 0}, screen}, 1};
  const float scale = tree.canvas->scaleFactor();
  return {{{0, 0}, screen / scale}, scale};
}

GroupEffect UiPass::aboveEffect(const Tree& tree) const {
  GroupEffect e;
  for (std::uint32_t k = 0; k < tree.aboveCount; ++k) {
    const std::uint32_t first = aboveRanges_[tree.above + 2 * k], count = aboveRanges_[tree.above + 2 * k + 1];
    e = CanvasGroup::combine(e, std::span<const CanvasGroup* const>(groups_.data() + first, count));
  }
  return e;
}

void UiPass::sweep(Tree& tree) {
  const Placement span = spanOf(tree);
  tree.scale = span.scale;
  const GroupEffect above = aboveEffect(tree);
  for (std::uint32_t i = tree.first; i < tree.end; ++i) {
    Node& n = nodes_[i];
    const Node* p = n.parent == none ? nullptr : &nodes_[n.parent];
    bool shown = (!p || p->shown) && n.object->activeSelf();
    for (std::uint32_t k = 0; k < n.canvasCount && shown; ++k)
      if (!canvases_[n.canvases + k]->enabled()) shown = false;  // a disabled canvas draws nothing below
    n.shown = shown;
    if (!shown) {
      for (std::uint32_t j = i + 1; j < n.end; ++j) nodes_[j].shown = false;
      i = n.end - 1;
      continue;
    }
    // A root canvas's object spans its canvas; below it each rectangle is laid out in its
    // parent's, and an object without one passes its parent's on.
    n.rect = !p ? span.rect : n.rectangle ? n.rectangle->layoutIn(p->rect) : p->rect;
    n.effect = CanvasGroup::combine(p ? p->effect : above,
                                    std::span<const CanvasGroup* const>(groups_.data() + n.groups, n.groupCount));
  }
}

const std::vector<const UiPass::Tree*>& UiPass::update() {
  sync();
  drawn_.clear();
  for (const Tree& t : trees_)
    if (t.registered && t.canvas->enabled() && t.canvas->object().activeInHierarchy()) drawn_.push_back(&t);
  std::sort(drawn_.begin(), drawn_.end(), inFront);
  for (const Tree* t : drawn_) sweep(trees_[static_cast<std::size_t>(t - trees_.data())]);
  return drawn_;
}

const UiPass::Node& UiPass::nodeOf(const Rectangle& rectangle) {
  sync();
  if (rectangle.passStamp_ != stamp_) {
    // Not in any tree of the running scenes: an element of a scene that is being built, or one
    // under no canvas. Its tree joins the structure until the next rebuild.
    SceneObject& o = rectangle.object();
    if (Canvas* nearest = Canvas::nearest(o)) {
      Canvas* root = nearest->root();
      addTree(root->object(), root, false);
    } else {
      SceneObject* top = &o;
      for (SceneObject* p = o.parent(); p; p = p->parent())
        if (p->getComponent<Rectangle>()) top = p;
      addTree(*top, nullptr, false);
    }
    if (rectangle.passStamp_ != stamp_) throw std::logic_error(rectangle.describe() + ": not reached by its own tree");
  }
  return nodes_[rectangle.passNode_];
}

Rect UiPass::chainRect(std::uint32_t index, const Rect& span, const Rectangle* own) const {
  const Node& n = nodes_[index];
  const Rectangle* r = own ? own : n.rectangle;
  if (n.parent == none) {
    // The top: a root canvas's object spans the canvas; under no canvas, the top rectangle is
    // laid out in the screen.
    if (trees_[n.tree].canvas) return span;
    return r ? r->layoutIn(span) : span;
  }
  const Rect parent = chainRect(n.parent, span);
  return r ? r->layoutIn(parent) : parent;
}

UiPass::Placement UiPass::place(const Rectangle& rectangle) {
  const Node& n = nodeOf(rectangle);
  Placement p = spanOf(trees_[n.tree]);
  p.rect = chainRect(static_cast<std::uint32_t>(&n - nodes_.data()), p.rect, &rectangle);
  return p;
}

Canvas* UiPass::rootCanvas(const Rectangle& rectangle) { return trees_[nodeOf(rectangle).tree].canvas; }

Rectangle* UiPass::parentRectangle(const Rectangle& rectangle) {
  const Node* n = &nodeOf(rectangle);
  while (n->parent != none) {
    n = &nodes_[n->parent];
    if (n->rectangle) return n->rectangle;
  }
  // Past the top of its tree (a root canvas may lie under rectangles of no canvas).
  for (SceneObject* p = n->object->parent(); p; p = p->parent())
    if (auto* r = p->getComponent<Rectangle>()) return r;
  return nullptr;
}

}  // namespace engine::ui
