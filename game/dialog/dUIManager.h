// Shows the dialog panel while a dialog runs: each frame `dUI` is active exactly while
// `UIaktif` is set. The dialog managers set and clear the flag; a scene has one of these.
#pragma once

#include "engine/core/component.h"
#include "engine/core/scene_object.h"

class dUIManager : public engine::Behaviour {
 public:
  bool UIaktif = false;  // a dialog is running

 protected:
  void onFrame() override;

 private:
  friend struct dUIManagerRegistration;
  engine::Handle<engine::SceneObject> dUI;  // the dialog panel, set in the scene data
};
