// A follow-up dialog: every time `dialg` ends, `dialg2` starts `delay` seconds (scaled time)
// later. It subscribes on its first frame, through `dialg`'s `current`, and never unsubscribes
// while it lives; the wait is a delayed call of `d`, so it outlasts a deactivation of this object.
#pragma once

#include "engine/core/component.h"
#include "game/dialog/dmanagerkeren.h"

class dialglgi : public engine::Behaviour {
 public:
  engine::Handle<dmanagerkeren> dialg;   // the first dialog
  engine::Handle<dmanagerkeren> dialg2;  // the follow-up
  float delay = 3;                       // seconds between the end of dialg and dialg2

  // The end handler of `dialg`: schedules `d`.
  void ngomonglgi();
  // Starts `dialg2`.
  void d();

 protected:
  void onFirstFrame() override;
};
