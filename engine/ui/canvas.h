// A canvas: the root of a user-interface tree, and how that tree meets the screen.
//
// An overlay canvas is drawn over everything, in screen pixels. A screen-space camera canvas is
// drawn `planeDistance` metres in front of its camera, filling that camera's view; without a
// camera it behaves as an overlay. The canvas's object spans the whole screen, in canvas units of
// screen pixels divided by the scale factor. Canvases nested under another canvas take their
// place and scale from the root canvas. Among root canvases, overlays draw over camera canvases;
// within each kind a higher `sortOrder` draws in front, and on a tie the later made one.
#pragma once

#include <glm/vec2.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Camera;
class SceneObject;
}  // namespace engine

namespace engine::ui {

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1 };
// ConstantPixelSize: the scale factor is `constantScale`. ScaleWithScreenSize: the scale follows
// the screen against `referenceResolution`, matching its width (0), its height (1), or between.
enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

class Canvas : public Behaviour {
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  Handle<Camera> camera;     // for screen-space camera canvases
  float planeDistance = 100; // metres in front of the camera
  int sortOrder = 0;
  ScaleMode scaleMode = ScaleMode::ConstantPixelSize;
  glm::vec2 referenceResolution{800, 600};
  float matchWidthOrHeight = 0;

  // The nearest canvas on `object` or its ancestors (inactive or disabled ones included), or
  // nullptr.
  static Canvas* nearest(const SceneObject& object);

  // Whether no canvas encloses this one.
  bool isRoot() const;
  // The root canvas of this one (itself when it is a root).
  Canvas* root();
  // The camera it is drawn through: its camera in screen-space camera mode, else nullptr (also
  // when that camera is missing). Nested canvases answer for their root.
  Camera* drawCamera();

  // Pixels per canvas unit (> 0). Nested canvases answer for their root.
  float scaleFactor();
  // The scale factor used in constant-pixel-size mode; values <= 0 are refused (kept as they were).
  float constantScale() const { return constantScale_; }
  void constantScale(float scale);
  // The canvas's size in canvas units (the screen divided by the scale factor).
  glm::vec2 size();

 private:
  float constantScale_ = 1;
};

}  // namespace engine::ui
