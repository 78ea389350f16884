// The user interface's pass: every canvas tree as one flat list, and what each of its elements
// is this frame (where it lies, how opaque it is, whether it stops the pointer). The ray cast, the
// renderer's interface drawing and Rectangle::screenRect read it; none of them walks the scene.
//
// Two layers with different lives:
//  - The structure: each root canvas's tree in draw order (parents before children, siblings in
//    order), each element's rectangle, canvases, canvas groups and graphics, found once. It is
//    kept while Engine::hierarchyVersion() stays the same, so between edits of the hierarchy no
//    component list is searched and nothing is cast.
//  - The values: one linear sweep over the structure lays out every rectangle and combines the
//    canvas groups. Fields are plain data that any code may write at any time (a joystick moves
//    its handle between two ray casts of one frame), so update() sweeps again at each call and a
//    reader always sees the fields as they are; screenRect() lays out only its own chain.
//
// A service of its engine (of()). The pointers it hands out are for the current call only.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/ui/canvas_group.h"
#include "engine/ui/rectangle.h"

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace engine::ui {

class Canvas;
class Graphic;

class UiPass {
 public:
  // What a graphic is to the drawing.
  enum class Look : std::uint8_t { Image, RawImage, Text, Other };
  struct Drawn {
    Graphic* graphic;
    Look look;
  };

  // One scene object of a canvas tree.
  struct Node {
    SceneObject* object = nullptr;
    Rectangle* rectangle = nullptr;  // the object's first rectangle, or nullptr
    std::uint32_t parent = none;     // the node of its parent object (none for a tree's top)
    std::uint32_t end = 0;           // one past the last node of its subtree
    std::uint32_t tree = 0;          // the tree it belongs to
    std::uint32_t canvases = 0, canvasCount = 0;  // into the canvas list
    std::uint32_t groups = 0, groupCount = 0;     // into the group list
    std::uint32_t graphics = 0, graphicCount = 0; // into the graphic list
    // Values, as of the last update():
    bool shown = false;  // active, and no disabled canvas on it or above it in its tree
    Rect rect;           // canvas units: its rectangle (its parent's where it has none)
    GroupEffect effect;  // the canvas groups on it and above it, combined
  };
  static constexpr std::uint32_t none = 0xffffffffu;

  // One tree: a root canvas's, or that of rectangles under no canvas (laid out in screen pixels,
  // never drawn or hit).
  struct Tree {
    Canvas* canvas = nullptr;           // the root canvas, or nullptr
    std::uint32_t first = 0, end = 0;   // its nodes
    std::uint32_t above = 0, aboveCount = 0;  // the canvas's ancestors' group ranges, top down
    bool registered = false;            // a canvas of a running scene (only those are drawn)
    float scale = 1;                    // pixels per canvas unit, as of the last update()
  };

  explicit UiPass(Engine& engine);
  UiPass(const UiPass&) = delete;
  UiPass& operator=(const UiPass&) = delete;

  // The engine's pass, made on first use.
  static UiPass& of(Engine& engine);

  // The root canvases that are drawn (enabled, on an effectively active object of a running
  // scene), front-most first: overlays before camera canvases; then the higher sort order, the
  // nearer plane, the later made. Their nodes' values and scales are swept for this call.
  const std::vector<const Tree*>& update();
  std::span<const Node> nodes(const Tree& tree) const {
    return {nodes_.data() + tree.first, tree.end - tree.first};
  }
  std::span<const Drawn> graphics(const Node& node) const {
    return {graphics_.data() + node.graphics, node.graphicCount};
  }

  // Where a rectangle lies: in canvas units, and the pixels per canvas unit of its root canvas
  // (1 under none). Laid out along its own chain of parents only.
  struct Placement {
    Rect rect;
    float scale = 1;
  };
  Placement place(const Rectangle& rectangle);
  // The root canvas it is laid out in (nullptr under none), and the nearest rectangle above it.
  Canvas* rootCanvas(const Rectangle& rectangle);
  Rectangle* parentRectangle(const Rectangle& rectangle);

 private:
  void sync();
  void rebuild();
  std::uint32_t addTree(SceneObject& top, Canvas* canvas, bool registered);
  void addNode(SceneObject& object, std::uint32_t parent, std::uint32_t tree, bool stopAtCanvas);
  // The node of `rectangle`, adding the tree it belongs to when the structure lacks it (an
  // element of a scene that is not running yet).
  const Node& nodeOf(const Rectangle& rectangle);
  // Where node `index` lies in canvas units, laid out along its chain of parents; `own` lays
  // out the node by that rectangle instead of its first one.
  Rect chainRect(std::uint32_t index, const Rect& span, const Rectangle* own = nullptr) const;
  // The rectangle a tree's top is laid out in, and the scale, as things are now.
  Placement spanOf(const Tree& tree) const;
  GroupEffect aboveEffect(const Tree& tree) const;
  void sweep(Tree& tree);
  enum class Kind : std::uint8_t;
  Kind kindOf(const Component& component);

  Engine& engine_;
  std::uint64_t builtFor_ = 0;  // the hierarchy version of the structure
  bool built_ = false;
  std::uint64_t stamp_ = 0;     // counts rebuilds; rectangles keep it beside their node's index
  std::vector<Tree> trees_;
  std::vector<Node> nodes_;
  std::vector<Canvas*> canvases_;
  std::vector<const CanvasGroup*> groups_;
  std::vector<Drawn> graphics_;
  std::vector<std::uint32_t> aboveRanges_;  // pairs: first group, count, per ancestor
  std::vector<SceneObject*> ancestors_;     // scratch
  std::vector<const Tree*> drawn_;
  std::vector<std::pair<const void*, Kind>> kinds_;  // by a component's type_info
};

}  // namespace engine::ui
