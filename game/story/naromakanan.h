// Laying the food on the table, an interactable. Clicked, it loses its collider, retires the
// axe in the hand (`udhsemua`), hides the axe and the heartbeat, and laying begins
// (`taromakan`): each frame the look and movement are held, the bar is shown and its fill grows
// by the frame time over 20 seconds, kept within 0 to 1. When the fill is 1 the bar goes, look
// and movement come back, the counters make way for the laid table, `dialg` starts (its end,
// `duduk`, offers the chair: "duduk dan makan semuanya") and this object hides itself.
#pragma once

#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "game/player/interak.h"
#include "game/story/StoryLinks.h"

class player;
class dmanagerkeren;
class pagermanage;

class naromakanan : public interak {
 public:
  static constexpr float layingSeconds = 20;  // an empty bar fills in this long

  engine::Handle<engine::SceneObject> semualauk;    // every dish laid on the table
  engine::Handle<engine::SceneObject> narobar;      // the laying bar
  engine::Handle<engine::ui::Image> img;            // the bar's fill, 0 to 1
  engine::Handle<::player> plyer;                   // the look, held while laying
  bool taromakan = false;                           // laying in progress
  engine::Handle<engine::SceneObject> uidimeja;     // the counter at the table
  engine::Handle<engine::SceneObject> uilauk;       // the counter panel
  engine::Handle<engine::SceneObject> sfxdegdeg;    // a heartbeat sound
  engine::Handle<engine::SceneObject> trigerduduk;  // the chair zone, shown after the dialog
  engine::Handle<dmanagerkeren> dialg;              // the dialog after laying
  engine::Handle<engine::SceneObject> kapak;        // the axe in the player's hand
  engine::Handle<pagermanage> pgermanag;            // its `udhsemua` retires the axe

  // The dialog's end.
  void duduk();

 protected:
  void interaksi() override;
  void onFrame() override;

 private:
  void makananditaro();

  float fill_ = 0;  // the fill while `img` is missing, so the laying still ends
  StoryLinks links_{*this};
};
