// The settings and pause screen.
//
// Three on/off options live in the settings store, 1 for on and 0 for off, an absent key counting
// as on: "pp" (post-processing, `postp`), "headbob" (the camera's head-bob animation, `headbobb`)
// and "burik" (the low-resolution look, `burik`). They are read on the first frame, applied and
// written back every frame, and flipped by the screen's buttons. While `postp` is on the scene's
// post-processing volume is enabled and `tekspp` shows "ON", otherwise the volume is disabled
// and the label shows "OFF". While `burik` is on the main camera draws into `rendertext`, which
// the full-screen image `rawimg` shows.
//
// In a playable scene (not `inidimenu`) the action "Pause" pauses: the buttons `tomboltombol`
// show and the overlay's control groups are remembered and hidden; from the next frame on, and
// every paused frame, the pointer is freed, the backdrop (the image on this component's object)
// is shown and time stands still. "Pause" again while paused resumes, as lnjutt does. While the
// settings sub-panel is open (seting .. kluarseting) "Pause" does nothing.
#pragma once

#include <string>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/ui/rich_label.h"
#include "engine/visual/post_process_volume.h"
#include "engine/visual/render_texture.h"
#include "input/Op.h"

class pengaturan : public engine::Behaviour {
 public:
  engine::Handle<engine::PostProcessVolume> postprocecing;
  engine::Handle<engine::ui::RichLabel> tekspp;
  bool postp = true;
  engine::Handle<engine::anim::Animator> headbobanim;
  engine::Handle<engine::ui::RichLabel> teksheadbob;
  bool headbobb = true;
  engine::Handle<engine::RenderTexture> rendertext;
  engine::Handle<engine::SceneObject> rawimg;
  engine::Handle<engine::ui::RichLabel> teksburik;
  bool burik = true;
  bool inidimenu = false;                            // the menu's instance: it never pauses
  engine::Handle<engine::SceneObject> tomboltombol;  // the pause screen's buttons

  void setingpp() { postp = !postp; }
  void settheadbobb() { headbobb = !headbobb; }
  void setburik() { burik = !burik; }
  // Resumes: the pointer locked, the backdrop and buttons hidden, time running, and the overlay
  // showing again exactly the groups it showed at the pause.
  void lnjutt();
  // The settings sub-panel opens: "Pause" is ignored until kluarseting.
  void seting() { gabisapause = true; }
  // The settings sub-panel closes; `p` says whether the game stays paused.
  void kluarseting(bool p);
  // Leaves for the scene `s` (the menu): time runs again, the screen goes dark at once.
  void kemenu(std::string s);

  bool paused() const { return dipause; }

 protected:
  void onFirstFrame() override;
  void onFrame() override;

 private:
  friend struct pengaturanRegistration;
  void backdrop(bool shown);
  void show(engine::SceneObject* object, bool shown);

  bool dipause = false;
  bool gabisapause = false;
  Op state = Op::None;
};
