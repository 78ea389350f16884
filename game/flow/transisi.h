// The scene's fade: a full-screen dark panel whose opacity (the canvas group's alpha, 0 clear,
// 1 dark) other components drive through flags.
//
//  - `fadein` darkens over 5 seconds and clears itself at fully dark;
//  - `fadeout` clears over 5 seconds and clears itself at fully clear; both set cancel out;
//  - `manualfaadeout`, the eye-opening mode, replaces both: while "F" is held the panel clears
//    over 13 seconds and the bar `bukamatabar` shows, its `img` filled to the opacity; let go,
//    the bar hides and the panel darkens again over 5 seconds. The mode ends (clears itself)
//    when the panel is fully clear with "F" held.
// All of it runs on scaled time, so nothing moves while the game is paused. On its first frame
// a set `fadeout` or `manualfaadeout` makes the panel fully dark first. While the panel is not
// fully clear it stops the pointer (where its image is a ray-cast target): nothing behind a dark
// screen can be clicked.
#pragma once

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"

class transisi : public engine::Behaviour {
 public:
  engine::Handle<engine::ui::CanvasGroup> canv;
  bool fadein = false;
  bool fadeout = false;
  bool manualfaadeout = false;
  engine::Handle<engine::SceneObject> bukamatabar;
  engine::Handle<engine::ui::Image> img;

 protected:
  void onFirstFrame() override;
  void onFrame() override;

 private:
  void eyeOpening(engine::ui::CanvasGroup& panel, double t);
  static void catchPointer(engine::ui::CanvasGroup& panel);
  void showBar(bool shown);
};
