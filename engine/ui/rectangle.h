// The rectangle of a user-interface element: where it lies inside its parent's rectangle.
//
// Layout is in canvas units (pixels divided by the canvas's scale factor), origin at the bottom
// left of the canvas, y up. The anchors are fractions of the parent's rectangle (0,0 its bottom
// left, 1,1 its top right); the size is the anchors' span plus `sizeDelta`; the pivot (a fraction
// of the element's own rectangle) sits `anchoredPosition` away from the point between the anchors
// that the pivot names. The parent is the nearest ancestor with a rectangle; a root canvas's
// object always spans the whole screen. The transform's position, rotation and scale play no
// part in it: the world place of an element comes from its canvas (see worldPoint).
//
// The layout of every element is computed by the user interface's pass (ui_pass.h), which knows
// each element's place in its canvas tree; these functions ask it.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.h"

namespace engine {
class Camera;
}

namespace engine::ui {

class Canvas;
class UiPass;

// An axis-aligned rectangle: its bottom-left corner and its size.
struct Rect {
  glm::vec2 min{0, 0};
  glm::vec2 size{0, 0};
  glm::vec2 max() const { return min + size; }
  glm::vec2 center() const { return min + size * 0.5f; }
  // Edges included.
  bool contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

class Rectangle : public Component {
 public:
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 sizeDelta{100, 100};
  glm::vec2 anchoredPosition{0, 0};

  // The root canvas this element is laid out in (nullptr outside any canvas: then the layout is
  // in screen pixels, as if under a canvas of scale 1).
  Canvas* rootCanvas() const;
  // Where this element lies in canvas units.
  Rect canvasRect() const;
  // Where it lies inside a parent rectangle (same units as the parent's).
  Rect layoutIn(const Rect& parent) const {
    glm::vec2 lo = parent.min + parent.size * anchorMin;
    glm::vec2 span = parent.size * (anchorMax - anchorMin);
    glm::vec2 size = span + sizeDelta;
    glm::vec2 pivotAt = lo + span * pivot + anchoredPosition;
    return {pivotAt - size * pivot, size};
  }
  // Its layout size in canvas units.
  glm::vec2 size() const { return canvasRect().size; }
  // Where it lies on the screen, in pixels.
  Rect screenRect() const;
  // The pivot on the screen, in pixels.
  glm::vec2 screenPivot() const;

  // The world point of a screen point of this element's canvas: on the plane `planeDistance`
  // in front of a screen-space camera canvas's camera, else (x, y, 0) in pixels.
  glm::vec3 worldPoint(glm::vec2 screen) const;
  // The pivot's world point; an overlay element's world position is its screen position.
  glm::vec3 worldPosition() const { return worldPoint(screenPivot()); }

  // Where a screen point falls inside this rectangle as fractions of it (0,0 bottom left, 1,1
  // top right; outside when a component leaves 0..1). Without a camera the point is compared
  // with the screen rectangle directly; with one, the camera's ray through the point is met with
  // the rectangle's plane in the world. False when the ray misses the plane.
  bool normalizedPoint(glm::vec2 screen, const Camera* camera, glm::vec2& out) const;
  // Whether a screen point lies on this rectangle (edges included).
  bool contains(glm::vec2 screen, const Camera* camera = nullptr) const;

  // The nearest ancestor's rectangle (nullptr when none).
  Rectangle* parentRectangle() const;

 private:
  friend class UiPass;
  // Where the pass keeps this element: a node's index, valid while the stamp is the pass's.
  mutable std::uint32_t passNode_ = 0;
  mutable std::uint64_t passStamp_ = 0;
};

}  // namespace engine::ui
