// Shows some scene objects and hides others when `apply` runs: what a menu button does to move
// from one panel to another (the main buttons to the settings panel and back). Bound to buttons
// in scene data; a missing object is skipped.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"

class PanelSwitch : public engine::Behaviour {
 public:
  std::vector<engine::Handle<engine::SceneObject>> hide;  // made inactive first
  std::vector<engine::Handle<engine::SceneObject>> show;  // then made active

  void apply();
};
