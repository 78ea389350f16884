// The main menu's buttons: start a game in a named scene, or quit.
//
// Creating it stores 0 under "pp": the post-processing option is off each time the menu scene is
// made, until the player turns it on. Starting darkens the screen through `trans` at once, then
// loads the scene 6 seconds of scaled time later; quitting darkens it and quits at once.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

class transisi;

class menumanage : public engine::Behaviour {
 public:
  engine::Handle<transisi> trans;  // the scene's fade

  // Starts a game in `scene`: dark at once, the load 6 seconds later, logged as
  // "scene pindah ke SCENE".
  void maingame(std::string scene);
  // Logs "keluar game.", darkens the screen and quits.
  void keluargame();
  // Does nothing (a button of the menu is bound to it).
  void lastlaugghhh();

 protected:
  void onCreate() override;

 private:
  engine::Sequence pindahscene(std::string scene);
};
